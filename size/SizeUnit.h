#pragma once

#include "app/WizardPage.h"

class TSizeForm : public WizardPage {
    Q_OBJECT

public:
    explicit TSizeForm(Wizard& wizard);

    void NextBtnClick();
    void BackBtnClick();
    void CancelBtnClick();
};
