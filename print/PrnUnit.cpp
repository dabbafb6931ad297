// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrnUnit.h"

// The one page that reaches into the others: the print run reads what they hold at the
// moment of printing (the memos and their fonts, the instruction line), and the save asks
// the welcome page whether a load filled the settings.
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"

#include "addressbook/AddrBook.h"
#include "app/Wizard.h"
#include "platform/core/Errors.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/Labels.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/RadioGroup.h"
#include "print/EnvelopePrint.h"
#include "settings/ConfigFile.h"
#include "settings/Real6.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace print {

namespace {

// The alerts of Finish without a feed choice, and the errors of the print run called without
// one: the same words, which the default error box ends with its own full stop.
const QString noOrientationMessage = QStringLiteral(
    "Select how your envelope is fed into the printer, \"Vertical\" or \"Horizontal\", "
    "before printing.");
const QString noPositionMessage = QStringLiteral(
    "Select where your envelope feeds into the printer, \"Right\", \"Center\" or \"Left\", "
    "before printing.");
const char* const noOrientationError =
    "Select how your envelope is fed into the printer, \"Vertical\" or \"Horizontal\", "
    "before printing";
const char* const noPositionError =
    "Select where your envelope feeds into the printer, \"Right\", \"Center\" or \"Left\", "
    "before printing";

// The program's files in the working folder, which a printed PDF must never replace.
QStringList ownFiles()
{
    return {QString::fromLatin1(settings::configFileName),
            QString::fromLatin1(addressbook::addressBookName),
            QString::fromLatin1(addressbook::returnBookName),
            QString::fromLatin1(addressbook::scratchFileName)};
}

platform::RadioGroup* addRadioGroup(QWidget* parent, const char* name, const QStringList& items,
                                    QRect geometry, int designIndex)
{
    auto* group = new platform::RadioGroup(items, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(geometry);
    group->setItemIndex(designIndex);
    return group;
}

} // namespace

TPrnForm::TPrnForm(app::Wizard& wizard)
    : WizardPage(wizard, QStringLiteral("PrnForm"), QStringLiteral("Envelope Orientation"),
                 {656, 280})
    , printerFactory_([](QPrinter& printer) -> std::unique_ptr<platform::Printer> {
        return std::make_unique<platform::QtPrinter>(printer, ownFiles());
    })
{
    setFont(platform::pixelFont(QStringLiteral("Arial"), 13, true));
    platform::setTextColor(this, Qt::black);
    addButtonPanel({352, 192}, 268,
                   {{"BackBtn", "Back"}, {"FinishBtn", "Finish"}, {"CancelBtn", "Cancel"}});
    onClick("BackBtn", &TPrnForm::BackBtnClick);
    onClick("FinishBtn", &TPrnForm::FinishBtnClick);
    onClick("CancelBtn", &TPrnForm::CancelBtnClick);

    // Created in tab order: after the panel, the orientation group, then the position group.
    GroupBox1 = new QGroupBox(QStringLiteral("Feed Orientation"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(328, 8, 305, 169);
    Orientation = addRadioGroup(GroupBox1, "Orientation",
                                {QStringLiteral("Vertical"), QStringLiteral("Horizontal")},
                                {64, 16, 161, 65}, 0);
    Label1 = platform::addLabel(
        GroupBox1, "Label1",
        QStringLiteral("Select the direction that your envelope is fed into the "
                       "printer. \"Vertical\" means narrow side first.\"Horisantal\" "
                       "means long side first."),
        {16, 88, 265, 80}, platform::LabelWrap::WordWrap);

    GroupBox2 = new QGroupBox(QStringLiteral("Feed Position"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(16, 8, 305, 201);
    Position =
        addRadioGroup(GroupBox2, "Position",
                      {QStringLiteral("Right"), QStringLiteral("Center"), QStringLiteral("Left")},
                      {16, 16, 145, 81}, 1);
    Label2 = platform::addLabel(
        GroupBox2, "Label2",
        QStringLiteral("Select where your envelope feeds into the printer. \"Right\" "
                       "and \"Left\" are relative to the printed page, not "
                       "necessarily the position in the paper bin. If in doubt, "
                       "print a sample on scrap paper, first."),
        {16, 104, 273, 89}, platform::LabelWrap::WordWrap);
}

TPrnForm::~TPrnForm() = default;

QPrinter& TPrnForm::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TPrnForm::FormActivate()
{
    Position->setItemIndex(config().FeedPosition);
    Orientation->setItemIndex(config().FeedOrientation);
}

void TPrnForm::BackBtnClick()
{
    if (printing_)
        return;
    moveToPrevious();
}

void TPrnForm::CancelBtnClick()
{
    if (printing_)
        return;
    quit();
}

void TPrnForm::FinishBtnClick()
{
    if (printing_)
        return;
    const QScopedValueRollback running(printing_, true);

    config().FeedPosition = Position->itemIndex();
    config().FeedOrientation = Orientation->itemIndex();
    if (Orientation->itemIndex() < 0) {
        showAlert(noOrientationMessage);
        return;
    }
    if (Position->itemIndex() < 0) {
        showAlert(noPositionMessage);
        return;
    }

    if (!dialogs().print(printer(), ownFiles()))
        return;
    PrintEnv();
    SaveConfig();
    quit();
}

void TPrnForm::SaveConfig()
{
    // A record that no load filled holds zeros, not the user's settings, which the file that
    // could not be read at the start may still hold: it is not overwritten with them. A file
    // that may not be written is reported as any failed save is, and the page stays.
    if (!wizard().IntroForm->configLoaded() && settings::ConfigFileExists()) {
        settings::RequireConfigWritable();
        showAlert(QStringLiteral("The settings were not saved: \"%1\" could not be read when "
                                 "Postwain started, so it was left as it is.")
                      .arg(QString::fromLatin1(settings::configFileName)));
        return;
    }
    settings::SaveConfig(config());
}

void TPrnForm::PrintEnv()
{
    if (Orientation->itemIndex() < 0)
        throw platform::Error(noOrientationError);
    if (Position->itemIndex() < 0)
        throw platform::Error(noPositionError);

    EnvelopeJob job;
    job.EnvWidth = settings::DecodeReal6(config().EnvWidth);
    job.EnvHeight = settings::DecodeReal6(config().EnvHeight);
    job.Orientation = FeedOrientation(Orientation->itemIndex());
    job.Position = FeedPosition(Position->itemIndex());
    job.ReturnLines = wizard().RetForm->memoLines();
    job.ReturnFont = wizard().RetForm->memoFont();
    job.RecipientLines = wizard().AddrForm->memoLines();
    job.RecipientFont = wizard().AddrForm->memoFont();
    job.Instruction = wizard().DetForm->InstructionEdit->text();

    const std::unique_ptr<platform::Printer> surface = printerFactory_(printer());
    printEnvelope(*surface, job);
}

} // namespace print
