#pragma once

#include "app/WizardPage.h"

class TRetForm : public WizardPage {
    Q_OBJECT

public:
    explicit TRetForm(Wizard& wizard);

    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();
};
