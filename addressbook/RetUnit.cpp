#include "addressbook/RetUnit.h"

#include "addressbook/AddrUnit.h"
#include "app/DetUnit.h"
#include "app/Wizard.h"

TRetForm::TRetForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("RetForm"), QStringLiteral("Return Address"), {493, 471})
{
    addButtonPanel({112, 392}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TRetForm::BackBtnClick);
    onClick("NextBtn", &TRetForm::NextBtnClick);
    onClick("CancelBtn", &TRetForm::CancelBtnClick);
}

void TRetForm::NextBtnClick()
{
    moveTo(wizard().DetForm);
}

void TRetForm::BackBtnClick()
{
    moveTo(wizard().AddrForm);
}

void TRetForm::CancelBtnClick()
{
    quit();
}
