#include "size/SizeUnit.h"

#include "app/IntroUnit.h"
#include "addressbook/AddrUnit.h"
#include "app/Wizard.h"

TSizeForm::TSizeForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("SizeForm"), QStringLiteral("Envelope Size"), {518, 292})
{
    addButtonPanel({120, 216}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TSizeForm::BackBtnClick);
    onClick("NextBtn", &TSizeForm::NextBtnClick);
    onClick("CancelBtn", &TSizeForm::CancelBtnClick);
}

void TSizeForm::NextBtnClick()
{
    moveTo(wizard().AddrForm);
}

void TSizeForm::BackBtnClick()
{
    moveTo(wizard().IntroForm);
}

void TSizeForm::CancelBtnClick()
{
    quit();
}
