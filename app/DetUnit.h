// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WizardPage.h"

class QLineEdit;

namespace app {

// The special-instructions page: one line that the print run puts on the envelope's lower
// left corner. It is never saved.
class TDetForm : public WizardPage {
    Q_OBJECT

public:
    explicit TDetForm(Wizard& wizard);

    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();

    QLineEdit* InstructionEdit = nullptr;
};

} // namespace app
