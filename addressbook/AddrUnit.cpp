#include "addressbook/AddrUnit.h"

#include "addressbook/RetUnit.h"
#include "size/SizeUnit.h"
#include "app/Wizard.h"

#include <QPlainTextEdit>

TAddrForm::TAddrForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("AddrForm"), QStringLiteral("Address Envelope"), {494, 471})
{
    addButtonPanel({112, 392}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TAddrForm::BackBtnClick);
    onClick("NextBtn", &TAddrForm::NextBtnClick);
    onClick("CancelBtn", &TAddrForm::CancelBtnClick);

    AddressMemo = new QPlainTextEdit(this);
    AddressMemo->setObjectName(QStringLiteral("AddressMemo"));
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

QStringList TAddrForm::memoLines() const
{
    return platform::memoLines(AddressMemo->toPlainText());
}

platform::TextFont TAddrForm::memoFont() const
{
    const QFont font = AddressMemo->font();
    return {font.family(), font.pointSize(), 0, std::uint8_t(font.bold() | font.italic() << 1)};
}
