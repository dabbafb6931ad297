// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Wizard.h"
#include "app/WizardPage.h"
#include "settings/ConfigRec.h"
#include "tests/support/FakeDialogs.h"

#include <QString>

#include <memory>
#include <vector>

class QPrinter;

// A wizard under the scripted dialogs, driven through its buttons as a user would.
class WizardDriver {
public:
    WizardDriver();
    ~WizardDriver();

    void start();
    void click(WizardPage* page, const char* button);
    // Next from the welcome page to the orientation page.
    void walkToPrnForm();
    // The print dialog confirmed with the printer writing a PDF file.
    void answerPrintToFile(const QString& path);

    FakeDialogs dialogs;
    int quitRequests = 0;
    std::unique_ptr<Wizard> wizard;
};

// The settings file of a record with the defaults and the given changes.
void writeSettingsFile(void (*change)(settings::TConfigRec&));
std::vector<unsigned char> recordBytes(const settings::TConfigRec& config);
// The settings file that a first run writes: the defaults on a zeroed record.
std::vector<unsigned char> firstRunSettingsBytes();
