// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/Wizard.h"
#include "tests/support/FakeDialogs.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

// The wizard under scripted dialogs, driven as a user drives it. The six pages are built,
// hidden, with the driver; start() shows the welcome page. The program's quit requests are
// counted, not carried out. The driver works in the working directory as it finds it: a test
// that wants a folder of its own makes one first (ScopedWorkDir).
class WizardDriver {
public:
    WizardDriver();
    ~WizardDriver();
    WizardDriver(const WizardDriver&) = delete;
    WizardDriver& operator=(const WizardDriver&) = delete;

    // Shows the welcome page, which loads the settings.
    void start();
    // Clicks the button `name` of `page` (a push button or a picture button), which must be
    // the page on show, as the mouse does.
    void click(QWidget* page, const char* name);
    // Next, from the page on show, until `page` is shown.
    void walkTo(app::WizardPage* page);
    // Shows `page` in place of the page on show, as the page flow does: its activation runs.
    void show(app::WizardPage* page);
    // The next print dialog is confirmed with the printer writing a PDF file at `path`.
    void answerPrintToFile(const QString& path);

    // The six pages in the wizard's order.
    std::vector<app::WizardPage*> pages() const;
    // The object names of the pages that are visible.
    QStringList visiblePages() const;

    FakeDialogs dialogs;
    int quitRequests = 0;
    app::Wizard wizard;
};
