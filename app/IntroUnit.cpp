#include "app/IntroUnit.h"

#include "app/Wizard.h"
#include "platform/qt/Fonts.h"
#include "settings/ConfigFile.h"
#include "size/SizeUnit.h"

#include <QLabel>

void ShowAlert(platform::Dialogs& dialogs, const QString& text)
{
    dialogs.beep();
    dialogs.alert(text);
}

namespace {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                 const QFont& font, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(font);
    platform::setTextColor(label, color);
    return label;
}

} // namespace

TIntroForm::TIntroForm(Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("IntroForm"), QStringLiteral("Postwain"), {349, 225})
{
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    addButtonPanel({80, 128}, 180, {{"NextBtn", "Next"}, {"CancelBtn", "Cancel"}});
    onClick("NextBtn", &TIntroForm::NextBtnClick);
    onClick("CancelBtn", &TIntroForm::CancelBtnClick);

    auto* title = addLabel(
        this, "Label1", QStringLiteral("Welcome To  The  Tesmarrow Postwain"), {24, 8, 263, 44},
        platform::pixelFont(QStringLiteral("Times New Roman"), 19, true, true), QColor(0, 0, 128));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setWordWrap(true);

    auto* intro = addLabel(
        this, "Label2",
        QStringLiteral("This Wizard will give you step by step instuctions for printing an "
                       "envelope. Make sure your printer is ready, then click \"Next\"."),
        {16, 64, 314, 65}, platform::pixelFont(QStringLiteral("Arial"), 13, true), Qt::black);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    addLabel(this, "Label3", QStringLiteral("Version 1.2"), {144, 176, 53, 13},
             platform::pixelFont(QStringLiteral("MS Sans Serif"), 11), Qt::black);
}

void TIntroForm::FormActivate()
{
    settings::LoadConfig(Config);
}

void TIntroForm::NextBtnClick()
{
    moveTo(wizard().SizeForm);
}

void TIntroForm::CancelBtnClick()
{
    quit();
}
