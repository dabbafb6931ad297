#pragma once

#include "app/WizardPage.h"

class TAddrForm : public WizardPage {
    Q_OBJECT

public:
    explicit TAddrForm(Wizard& wizard);

    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();
};
