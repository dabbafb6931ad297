// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/IntroUnit.h"

#include "platform/qt/Fonts.h"
#include "platform/qt/Labels.h"
#include "settings/ConfigFile.h"

#include <QLabel>

namespace app {

void ShowAlert(platform::Dialogs& dialogs, const QString& text)
{
    dialogs.beep();
    dialogs.alert(text);
}

TIntroForm::TIntroForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("IntroForm"), QStringLiteral("Postwain"), {349, 225})
{
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    addButtonPanel({80, 128}, 180, {{"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("NextBtn", &TIntroForm::NextBtnClick);
    onClick("CancelBtn", &TIntroForm::CancelBtnClick);

    auto* title =
        platform::addLabel(this, "Label1", QStringLiteral("Welcome To  The  Tesmarrow Postwain"),
                           {24, 8, 263, 44}, platform::LabelWrap::WordWrap,
                           platform::pixelFont(QStringLiteral("Times New Roman"), 19, true, true));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    platform::setTextColor(title, QColor(0, 0, 128));

    auto* intro = platform::addLabel(
        this, "Label2",
        QStringLiteral("This Wizard will give you step by step instuctions for printing an "
                       "envelope. Make sure your printer is ready, then click \"Next\"."),
        {16, 64, 314, 65}, platform::LabelWrap::WordWrap,
        platform::pixelFont(QStringLiteral("Arial"), 13, true));
    platform::setTextColor(intro, Qt::black);

    auto* version = platform::addLabel(this, "Label3", QStringLiteral("Version 1.2"),
                                       {144, 176, 53, 13}, platform::LabelWrap::OneLine,
                                       platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    platform::setTextColor(version, Qt::black);
}

void TIntroForm::FormActivate()
{
    settings::LoadConfig(Config, &configLoaded_);
}

void TIntroForm::NextBtnClick()
{
    moveToNext();
}

void TIntroForm::CancelBtnClick()
{
    quit();
}

} // namespace app
