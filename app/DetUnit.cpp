// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DetUnit.h"

#include "platform/qt/Fonts.h"
#include "platform/qt/Labels.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <limits>

namespace app {

TDetForm::TDetForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("DetForm"), QStringLiteral("Special Features"), {541, 223})
{
    setFont(platform::pixelFont(QStringLiteral("Arial"), 13, true));
    platform::setTextColor(this, Qt::black);
    addButtonPanel({152, 144}, 268,
                   {{"BackBtn", "Back"}, {"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TDetForm::BackBtnClick);
    onClick("NextBtn", &TDetForm::NextBtnClick);
    onClick("CancelBtn", &TDetForm::CancelBtnClick);

    auto* group = new QGroupBox(QStringLiteral("Instructions"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    group->setGeometry(24, 16, 489, 113);

    InstructionEdit = new QLineEdit(group);
    InstructionEdit->setObjectName(QStringLiteral("InstructionEdit"));
    InstructionEdit->setGeometry(16, 24, 457, 24);
    // The line has no length limit; Qt's edit would stop at 32,767 characters.
    InstructionEdit->setMaxLength(std::numeric_limits<int>::max());

    platform::addLabel(
        group, "Label1",
        QStringLiteral("Enter any special instructions, for mail handling, in the area, above. "
                       "(Attention, Do Not Fold, etc.). This line will be printed, on the lower "
                       "left corner of the envelope, using the current Addressee font."),
        {16, 56, 457, 49}, platform::LabelWrap::WordWrap);
}

void TDetForm::NextBtnClick()
{
    moveToNext();
}

void TDetForm::BackBtnClick()
{
    moveToPrevious();
}

void TDetForm::CancelBtnClick()
{
    quit();
}

} // namespace app
