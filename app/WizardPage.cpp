// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WizardPage.h"

#include "app/IntroUnit.h"
#include "app/ProgramIcon.h"
#include "app/Wizard.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Palette.h"
#include "platform/qt/PushButton.h"

#include <QFrame>

namespace app {

WizardPage::WizardPage(Wizard& wizard, const QString& objectName, const QString& caption,
                       QSize outerSize)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , wizard_(wizard)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowIcon(programIcon());
    // The pages' texts are black and navy: they keep the light colours they were set on,
    // whatever the desktop's theme.
    setPalette(platform::lightPalette());
    resize(clientSizeFor(outerSize));
}

QSize WizardPage::clientSizeFor(QSize outerSize)
{
    return outerSize - QSize(8, 27);
}

QFrame* WizardPage::addButtonPanel(QPoint topLeft, int width,
                                   std::initializer_list<ButtonSpec> buttons)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setGeometry(QRect(topLeft, QSize(width, 41)));
    panel->setFont(platform::pixelFont(QStringLiteral("Arial"), 13, true));
    platform::setTextColor(panel, Qt::black);
    int left = 8;
    for (const ButtonSpec& wanted : buttons) {
        auto* b = new platform::PushButton(QString::fromLatin1(wanted.caption), panel);
        b->setObjectName(QString::fromLatin1(wanted.objectName));
        b->setGeometry(left, 8, 75, 25);
        left += 88;
    }
    return panel;
}

QPushButton* WizardPage::button(const char* objectName) const
{
    return findChild<QPushButton*>(QString::fromLatin1(objectName));
}

platform::Dialogs& WizardPage::dialogs() const
{
    return wizard_.dialogs();
}

settings::TConfigRec& WizardPage::config() const
{
    return wizard_.IntroForm->Config;
}

void WizardPage::moveToNext()
{
    wizard_.moveToNext(*this);
}

void WizardPage::moveToPrevious()
{
    wizard_.moveToPrevious(*this);
}

void WizardPage::quit()
{
    wizard_.quit();
}

void WizardPage::showAlert(const QString& text)
{
    ShowAlert(dialogs(), text);
}

} // namespace app
