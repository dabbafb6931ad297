#include "addressbook/RetUnit.h"

#include "addressbook/AddrUnit.h"
#include "app/DetUnit.h"
#include "app/Wizard.h"

#include <QPlainTextEdit>

TRetForm::TRetForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("RetForm"), QStringLiteral("Return Address"), {493, 471})
{
    addButtonPanel({112, 392}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TRetForm::BackBtnClick);
    onClick("NextBtn", &TRetForm::NextBtnClick);
    onClick("CancelBtn", &TRetForm::CancelBtnClick);

    ReturnMemo = new QPlainTextEdit(this);
    ReturnMemo->setObjectName(QStringLiteral("ReturnMemo"));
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

QStringList TRetForm::memoLines() const
{
    return platform::memoLines(ReturnMemo->toPlainText());
}

platform::TextFont TRetForm::memoFont() const
{
    const QFont font = ReturnMemo->font();
    return {font.family(), font.pointSize(), 0, std::uint8_t(font.bold() | font.italic() << 1)};
}
