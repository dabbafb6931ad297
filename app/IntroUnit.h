// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WizardPage.h"
#include "settings/ConfigRec.h"

namespace app {

// The exclamation beep, then the modal "Error" dialog with the text and one "OK" button.
void ShowAlert(platform::Dialogs& dialogs, const QString& text);

// The welcome page. It holds the one settings record of the run and reloads it from the
// settings file each time it is shown.
class TIntroForm : public WizardPage {
    Q_OBJECT

public:
    explicit TIntroForm(Wizard& wizard);

    void FormActivate() override;
    void NextBtnClick();
    void CancelBtnClick();

    settings::TConfigRec Config{};

    // Config holds what a load read from the settings file (a short file included), or the
    // defaults. False until a load gets that far, as when the settings file could not be
    // opened at the start.
    bool configLoaded() const { return configLoaded_; }

private:
    bool configLoaded_ = false;
};

} // namespace app
