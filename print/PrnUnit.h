#pragma once

#include "app/WizardPage.h"

// The orientation page: how the envelope is fed into the printer, and the print run.
class TPrnForm : public WizardPage {
    Q_OBJECT

public:
    explicit TPrnForm(Wizard& wizard);

    void FinishBtnClick();
    void BackBtnClick();
    void CancelBtnClick();
};
