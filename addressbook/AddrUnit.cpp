#include "addressbook/AddrUnit.h"

#include "addressbook/RetUnit.h"
#include "size/SizeUnit.h"
#include "app/Wizard.h"

TAddrForm::TAddrForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("AddrForm"), QStringLiteral("Address Envelope"), {494, 471})
{
    addButtonPanel({112, 392}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TAddrForm::BackBtnClick);
    onClick("NextBtn", &TAddrForm::NextBtnClick);
    onClick("CancelBtn", &TAddrForm::CancelBtnClick);
}

void TAddrForm::NextBtnClick()
{
    moveTo(wizard().RetForm);
}

void TAddrForm::BackBtnClick()
{
    moveTo(wizard().SizeForm);
}

void TAddrForm::CancelBtnClick()
{
    quit();
}
