#include "print/PrnUnit.h"

#include "app/DetUnit.h"
#include "app/Wizard.h"
#include "platform/qt/Fonts.h"

TPrnForm::TPrnForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("PrnForm"), QStringLiteral("Envelope Orientation"),
                 {656, 280})
{
    setFont(platform::pixelFont(QStringLiteral("Arial"), 13, true));
    platform::setTextColor(this, Qt::black);
    addButtonPanel({352, 192}, 268,
                   {{"BackBtn", "Back"}, {"FinishBtn", "Finish"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TPrnForm::BackBtnClick);
    onClick("FinishBtn", &TPrnForm::FinishBtnClick);
    onClick("CancelBtn", &TPrnForm::CancelBtnClick);
}

void TPrnForm::FinishBtnClick()
{
    // The print run comes with the layout and the printer.
}

void TPrnForm::BackBtnClick()
{
    moveTo(wizard().DetForm);
}

void TPrnForm::CancelBtnClick()
{
    quit();
}
