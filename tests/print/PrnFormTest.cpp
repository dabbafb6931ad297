// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "platform/core/Errors.h"
#include "platform/qt/PrintFile.h"
#include "platform/qt/RadioGroup.h"
#include "print/PrnUnit.h"
#include "settings/ConfigFile.h"
#include "tests/print/FakePrinter.h"
#include "tests/print/PdfTools.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PrnFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!havePdfTools())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    }

    print::TPrnForm* page() const { return driver.wizard.PrnForm; }
    platform::RadioGroup* orientation() const { return page()->Orientation; }
    platform::RadioGroup* position() const { return page()->Position; }
    void choose(platform::RadioGroup* group, int item)
    {
        QTest::mouseClick(group->item(item), Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_EQ(group->itemIndex(), item);
    }
    QString pdfPath() const { return QDir::current().absoluteFilePath(QStringLiteral("env.pdf")); }
    // The fake in place of Qt's printer, for the runs that need to look inside the document.
    void useFakePrinter()
    {
        page()->setPrinterFactory([this](QPrinter&) -> std::unique_ptr<platform::Printer> {
            return std::make_unique<FakePrinter>(fake);
        });
    }

    ScopedWorkDir dir;
    WizardDriver driver;
    FakePrinterScript fake;
};

TEST_F(PrnFormTest, ControlsCarryTheirTextsPlacesAndTabOrder)
{
    driver.start();
    print::TPrnForm* form = page();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Envelope Orientation"));
    EXPECT_EQ(form->size(), app::WizardPage::clientSizeFor({656, 280}));
    EXPECT_EQ(form->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(form->font().pixelSize(), 13);
    EXPECT_TRUE(form->font().bold());

    struct Placed {
        const char* name;
        QWidget* parent;
        QRect geometry;
    };
    for (const Placed& p : {Placed{"Panel1", form, {352, 192, 268, 41}},
                            Placed{"GroupBox1", form, {328, 8, 305, 169}},
                            Placed{"Orientation", form->GroupBox1, {64, 16, 161, 65}},
                            Placed{"Label1", form->GroupBox1, {16, 88, 265, 80}},
                            Placed{"GroupBox2", form, {16, 8, 305, 201}},
                            Placed{"Position", form->GroupBox2, {16, 16, 145, 81}},
                            Placed{"Label2", form->GroupBox2, {16, 104, 273, 89}}}) {
        auto* widget = form->findChild<QWidget*>(QString::fromLatin1(p.name));
        ASSERT_NE(widget, nullptr) << p.name;
        EXPECT_EQ(widget->parentWidget(), p.parent) << p.name;
        EXPECT_EQ(widget->geometry(), p.geometry) << p.name;
    }
    EXPECT_EQ(form->GroupBox1->title(), QStringLiteral("Feed Orientation"));
    EXPECT_EQ(form->GroupBox2->title(), QStringLiteral("Feed Position"));
    EXPECT_TRUE(form->Orientation->title().isEmpty());
    EXPECT_TRUE(form->Position->title().isEmpty());
    EXPECT_EQ(form->Label1->text(),
              QStringLiteral("Select the direction that your envelope is fed into the printer. "
                             "\"Vertical\" means narrow side first.\"Horisantal\" means long side "
                             "first."));
    EXPECT_EQ(form->Label2->text(),
              QStringLiteral("Select where your envelope feeds into the printer. \"Right\" and "
                             "\"Left\" are relative to the printed page, not necessarily the "
                             "position in the paper bin. If in doubt, print a sample on scrap "
                             "paper, first."));
    EXPECT_TRUE(form->Label1->wordWrap());
    EXPECT_TRUE(form->Label2->wordWrap());

    const QStringList orientationItems{"Vertical", "Horizontal"};
    const QStringList positionItems{"Right", "Center", "Left"};
    ASSERT_EQ(orientation()->count(), 2);
    ASSERT_EQ(position()->count(), 3);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(orientation()->item(i)->text(), orientationItems[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(position()->item(i)->text(), positionItems[i]);
    // Before the page is first shown: the design-time Vertical and Center.
    EXPECT_EQ(orientation()->itemIndex(), 0);
    EXPECT_EQ(position()->itemIndex(), 1);

    // Tab order: the panel's buttons, then the orientation group, then the position group.
    QList<QWidget*> chain;
    QWidget* w = form->findChild<QPushButton*>(QStringLiteral("BackBtn"));
    for (int guard = 0; w && guard < 20 && !chain.contains(w); ++guard, w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w;
    const QList<QWidget*> expected{form->findChild<QPushButton*>(QStringLiteral("BackBtn")),
                                   form->findChild<QPushButton*>(QStringLiteral("FinishBtn")),
                                   form->findChild<QPushButton*>(QStringLiteral("CancelBtn")),
                                   orientation()->item(0),
                                   orientation()->item(1),
                                   position()->item(0),
                                   position()->item(1),
                                   position()->item(2)};
    EXPECT_EQ(chain, expected);
}

TEST_F(PrnFormTest, RadioGroupItemIndexStaysWithinItsItems)
{
    QWidget parent;
    platform::RadioGroup group({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                               &parent);
    const std::pair<int, int> cases[] = {{1, 1},   {2, 2},   {3, 2},        {7, 2},      {0, 0},
                                         {-1, -1}, {-5, -1}, {INT_MIN, -1}, {INT_MAX, 2}};
    for (const auto& [set, shown] : cases) {
        group.setItemIndex(set);
        EXPECT_EQ(group.itemIndex(), shown) << set;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(group.item(i)->isChecked(), i == shown) << set;
    }
}

TEST_F(PrnFormTest, FreshStartShowsVerticalAndRight)
{
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    EXPECT_EQ(orientation()->itemIndex(), 0);
    EXPECT_EQ(position()->itemIndex(), 0);
    EXPECT_TRUE(orientation()->item(0)->isChecked());
    EXPECT_TRUE(position()->item(0)->isChecked());
}

TEST_F(PrnFormTest, StoredPositionBeyondTheItemsShowsLeftAndFinishStoresTwo)
{
    writeSettingsFile([](settings::TConfigRec& c) { c.FeedPosition = 7; });
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    EXPECT_EQ(position()->itemIndex(), 2);

    driver.answerPrintToFile(pdfPath());
    driver.click(page(), "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    EXPECT_EQ(driver.quitRequests, 1);
    settings::TConfigRec expected{};
    settings::ApplyDefaults(expected);
    expected.FeedPosition = 2;
    EXPECT_EQ(readBytes(settings::configFileName), bytesOf(expected));
}

TEST_F(PrnFormTest, NoSelectionIsStoredAndRefusedBeforeTheDialog)
{
    struct Case {
        const char* name;
        void (*stored)(settings::TConfigRec&);
        int orientationShown, positionShown;
        const char* alert;
    };
    const Case cases[] = {
        {"orientation -5", [](settings::TConfigRec& c) { c.FeedOrientation = -5; }, -1, 0,
         "alert: Select how your envelope is fed into the printer, \"Vertical\" or "
         "\"Horizontal\", before printing."},
        {"position -3", [](settings::TConfigRec& c) { c.FeedPosition = -3; }, 0, -1,
         "alert: Select where your envelope feeds into the printer, \"Right\", \"Center\" or "
         "\"Left\", before printing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedWorkDir caseDir;
        WizardDriver run;
        writeSettingsFile(c.stored);
        run.start();
        run.walkTo(run.wizard.PrnForm);
        print::TPrnForm* form = run.wizard.PrnForm;
        EXPECT_EQ(form->Orientation->itemIndex(), c.orientationShown);
        EXPECT_EQ(form->Position->itemIndex(), c.positionShown);

        run.click(form, "FinishBtn");
        EXPECT_EQ(run.dialogs.take(), (QStringList{"beep", QString::fromUtf8(c.alert)}));
        EXPECT_EQ(run.wizard.IntroForm->Config.FeedOrientation, c.orientationShown);
        EXPECT_EQ(run.wizard.IntroForm->Config.FeedPosition, c.positionShown);
        EXPECT_EQ(run.quitRequests, 0);
        EXPECT_EQ(run.wizard.currentPage(), form);
        // Called on its own, the print refuses before it reaches the printer.
        FakePrinterScript script;
        form->setPrinterFactory([&script](QPrinter&) -> std::unique_ptr<platform::Printer> {
            return std::make_unique<FakePrinter>(script);
        });
        EXPECT_THROW(form->PrintEnv(), platform::Error);
        EXPECT_TRUE(script.steps.isEmpty());

        // Picking an item makes the print go ahead.
        const int missing = c.orientationShown < 0 ? 0 : 1;
        QTest::mouseClick((missing == 0 ? form->Orientation : form->Position)->item(1),
                          Qt::LeftButton, {}, QPoint(6, 6));
        run.answerPrintToFile(QDir::current().absoluteFilePath(QStringLiteral("e.pdf")));
        run.click(form, "FinishBtn");
        EXPECT_EQ(run.dialogs.take(), QStringList{"print"});
        EXPECT_EQ(run.quitRequests, 1);
    }
}

TEST_F(PrnFormTest, CancelledDialogKeepsTheChoiceInMemoryOnly)
{
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    choose(position(), 2);
    driver.dialogs.answerPrint(false);
    driver.click(page(), "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    EXPECT_EQ(driver.wizard.IntroForm->Config.FeedPosition, 2);
    EXPECT_FALSE(fileExists(settings::configFileName));
    EXPECT_FALSE(fileExists("env.pdf"));
    EXPECT_EQ(driver.quitRequests, 0);
    EXPECT_EQ(driver.wizard.currentPage(), page());

    driver.click(page(), "BackBtn");
    EXPECT_EQ(driver.wizard.currentPage(), driver.wizard.DetForm);
    driver.click(driver.wizard.DetForm, "NextBtn");
    EXPECT_EQ(position()->itemIndex(), 2);
}

TEST_F(PrnFormTest, ChoiceLeftWithBackIsNotKept)
{
    writeSettingsFile([](settings::TConfigRec& c) {
        c.FeedPosition = 1;
        c.FeedOrientation = 1;
    });
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    choose(position(), 2);
    choose(orientation(), 0);
    driver.click(page(), "BackBtn");
    driver.click(driver.wizard.DetForm, "NextBtn");
    EXPECT_EQ(position()->itemIndex(), 1);
    EXPECT_EQ(orientation()->itemIndex(), 1);
    EXPECT_TRUE(driver.dialogs.take().isEmpty());
}

TEST_F(PrnFormTest, CancelEndsTheRunWithoutWriting)
{
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    choose(position(), 2);
    driver.click(page(), "CancelBtn");
    EXPECT_EQ(driver.quitRequests, 1);
    EXPECT_FALSE(fileExists(settings::configFileName));
    EXPECT_TRUE(driver.dialogs.take().isEmpty());
}

TEST_F(PrnFormTest, SettingsFileThatCannotBeCreatedLeavesThePrintAndThePage)
{
    std::filesystem::create_directory(settings::configFileName);
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    driver.answerPrintToFile(pdfPath());
    driver.click(page(), "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(), (QStringList{"print", "error: File access denied"}));
    const PdfInfo info = readPdfInfo(pdfPath());
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(driver.quitRequests, 0);
    EXPECT_EQ(driver.wizard.currentPage(), page());
    EXPECT_TRUE(page()->isVisible());
    EXPECT_TRUE(std::filesystem::is_directory(settings::configFileName));
}

// File modes bind only an ordinary user; as root this skips itself.
class PermissionsPrnForm : public OrdinaryUserOnly<PrnFormTest> {};

// A read-only settings file cannot be loaded (a load opens it for writing too), so the record
// holds no settings; the save is then refused as for any file that may not be written, and
// the file keeps what it held.
TEST_F(PermissionsPrnForm, ReadOnlySettingsFileIsReportedAtStartAndAtFinish)
{
    writeSettingsFile([](settings::TConfigRec& config) { config.SizeIndex = 7; });
    const std::vector<unsigned char> before = readBytes(settings::configFileName);
    std::filesystem::permissions(settings::configFileName, std::filesystem::perms::owner_read);
    driver.start();
    EXPECT_EQ(driver.dialogs.take(), (QStringList{"error: File access denied"}));
    driver.walkTo(driver.wizard.PrnForm);
    driver.answerPrintToFile(pdfPath());
    driver.click(page(), "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(), (QStringList{"print", "error: File access denied"}));
    EXPECT_TRUE(readPdfInfo(pdfPath()).ok);
    EXPECT_EQ(driver.quitRequests, 0);
    EXPECT_EQ(driver.wizard.currentPage(), page());
    EXPECT_EQ(readBytes(settings::configFileName), before);
}

TEST_F(PrnFormTest, PrinterFailureSavesNothingAndALaterFinishPrints)
{
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    const QString unwritable = QDir::current().absoluteFilePath(QStringLiteral("no/such/env.pdf"));
    driver.answerPrintToFile(unwritable);
    driver.click(page(), "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(),
              (QStringList{"print", "error: Cannot write the file \"" + unwritable + "\""}));
    EXPECT_FALSE(fileExists(settings::configFileName));
    EXPECT_EQ(driver.quitRequests, 0);
    EXPECT_EQ(driver.wizard.currentPage(), page());

    // No document was left open: the next Finish prints and saves.
    driver.answerPrintToFile(pdfPath());
    driver.click(page(), "FinishBtn");
    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    EXPECT_EQ(readPdfInfo(pdfPath()).pages, 1);
    EXPECT_EQ(readBytes(settings::configFileName), firstRunSettingsBytes());
    EXPECT_EQ(driver.quitRequests, 1);
}

// The printer is made at the first Finish, not before; a later Finish of the same run opens
// the dialog on that same printer, with the orientation that the first print set on it.
TEST_F(PrnFormTest, ASecondFinishOpensTheDialogOnThePrinterOfTheFirst)
{
    std::filesystem::create_directory(settings::configFileName);
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    const QPrinter* first = nullptr;
    driver.dialogs.answerPrint(true, [this, &first](QPrinter& printer) {
        first = &printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfPath());
        printer.setPageOrientation(QPageLayout::Portrait);
    });
    driver.click(page(), "FinishBtn");
    ASSERT_EQ(driver.dialogs.take(), (QStringList{"print", "error: File access denied"}));
    EXPECT_GT(readPdfInfo(pdfPath()).width, readPdfInfo(pdfPath()).height);

    const QPrinter* second = nullptr;
    std::optional<QPageLayout::Orientation> offered;
    driver.dialogs.answerPrint(false, [&second, &offered](QPrinter& printer) {
        second = &printer;
        offered = printer.pageLayout().orientation();
    });
    driver.click(page(), "FinishBtn");
    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(offered, QPageLayout::Landscape) << "the Vertical feed's orientation stays";
}

// Writes past `bytes` fail for as long as the object lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousHandler_)(int) = nullptr;
};

// A PDF file that cannot be written, or not whole, is a printer error: nothing is saved and
// the page stays. Qt's PDF engine itself reports none of these.
TEST_F(PrnFormTest, AFileThatCannotBeWrittenWholeIsAPrinterError)
{
    const QString here = QDir::currentPath();
    const struct {
        const char* what;
        QString path;
        bool diskFull;
        QString error;
    } cases[] = {
        {"a folder that does not exist", here + "/gone/env.pdf", false,
         "Cannot write the file \"" + here + "/gone/env.pdf\""},
        {"the device that is always full", "/dev/full", false,
         "Cannot print to \"/dev/full\", which is not a regular file; choose another file"},
        {"a disk that fills up on the way", here + "/env.pdf", true,
         "Cannot write the file \"" + here + "/env.pdf\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WizardDriver run;
        run.start();
        run.walkTo(run.wizard.PrnForm);
        run.answerPrintToFile(c.path);
        {
            std::optional<FileSizeLimit> full;
            if (c.diskFull)
                full.emplace(512);
            run.click(run.wizard.PrnForm, "FinishBtn");
        }
        EXPECT_EQ(run.dialogs.take(), (QStringList{"print", "error: " + c.error}));
        EXPECT_FALSE(fileExists(settings::configFileName));
        EXPECT_FALSE(fileExists("env.pdf")) << "the part written is removed";
        EXPECT_EQ(run.quitRequests, 0);
        EXPECT_EQ(run.wizard.currentPage(), run.wizard.PrnForm);
    }
}

// The check behind it: a PDF that lost bytes at its end or anywhere before is not whole.
TEST_F(PrnFormTest, AWholePdfFileIsToldFromOneThatLostBytes)
{
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("whole.pdf"));
        QPainter painter(&printer);
        painter.drawText(100, 100, QStringLiteral("Do Not Fold"));
    }
    const std::vector<unsigned char> whole = readBytes("whole.pdf");
    ASSERT_GT(whole.size(), 1000u);
    const auto without = [&whole](std::size_t at, std::size_t count) {
        std::vector<unsigned char> bytes = whole;
        bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        bool isWhole;
    } cases[] = {
        {"as written", whole, true},
        {"its last byte lost", without(whole.size() - 1, 1), false},
        {"its last 100 bytes lost", without(whole.size() - 100, 100), false},
        {"a block lost in the middle", without(whole.size() / 2, 64), false},
        {"cut in half", without(whole.size() / 2, whole.size() - whole.size() / 2), false},
        {"empty", {}, false},
    };
    for (const auto& c : cases) {
        writeBytes("probe.pdf", c.bytes);
        EXPECT_EQ(platform::isWholePdfFile(QStringLiteral("probe.pdf")), c.isWhole) << c.what;
    }
    EXPECT_FALSE(platform::isWholePdfFile(QStringLiteral("missing.pdf")));
}

// Printing to a file never replaces the program's own files, found by device and inode
// however they are named, and never opens what is not a regular file.
TEST_F(PrnFormTest, TheProgramsOwnFilesAndWhatIsNoRegularFileAreRefusedBeforePrinting)
{
    const std::vector<unsigned char> book(357, 'b');
    const std::vector<unsigned char> settingsBytes = firstRunSettingsBytes();
    writeBytes("Address.Fil", book);
    writeBytes("Return.Fil", book);
    writeBytes(settings::configFileName, settingsBytes);
    ASSERT_EQ(::link(settings::configFileName, "settings.pdf"), 0);
    ASSERT_EQ(::symlink("Return.Fil", "return.pdf"), 0);
    ASSERT_EQ(::symlink("nothing-here", "dangling.pdf"), 0);
    ASSERT_EQ(::mkfifo("pipe.pdf", 0600), 0);
    std::filesystem::create_directory("folder.pdf");

    const QString here = QDir::currentPath();
    const auto own = [](const QString& path, const char* name) {
        return "Cannot print to \"" + path + "\", which is Postwain's own file \"" +
               QString::fromLatin1(name) + "\"; choose another file";
    };
    const auto notRegular = [](const QString& path) {
        return "Cannot print to \"" + path + "\", which is not a regular file; choose another file";
    };
    const struct {
        QString path;
        QString error;
    } cases[] = {
        {here + "/Address.Fil", own(here + "/Address.Fil", "Address.Fil")},
        {here + "/settings.pdf", own(here + "/settings.pdf", "Postwain.Cfg")},
        {here + "/return.pdf", own(here + "/return.pdf", "Return.Fil")},
        {here + "/XXX.XXX", own(here + "/XXX.XXX", "XXX.XXX")},
        {here + "/pipe.pdf", notRegular(here + "/pipe.pdf")},
        {here + "/folder.pdf", notRegular(here + "/folder.pdf")},
        {here + "/dangling.pdf", "Cannot print to \"" + here +
                                     "/dangling.pdf\", which is a link to nothing; choose another "
                                     "file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        WizardDriver run;
        run.start();
        run.walkTo(run.wizard.PrnForm);
        run.answerPrintToFile(c.path);
        run.click(run.wizard.PrnForm, "FinishBtn");
        EXPECT_EQ(run.dialogs.take(), (QStringList{"print", "error: " + c.error}));
        EXPECT_EQ(run.dialogs.refusedFiles,
                  (QStringList{"Postwain.Cfg", "Address.Fil", "Return.Fil", "XXX.XXX"}));
        EXPECT_EQ(run.quitRequests, 0);
        EXPECT_EQ(run.wizard.currentPage(), run.wizard.PrnForm);
    }
    EXPECT_EQ(readBytes("Address.Fil"), book);
    EXPECT_EQ(readBytes("Return.Fil"), book);
    EXPECT_EQ(readBytes(settings::configFileName), settingsBytes);
    EXPECT_FALSE(fileExists("XXX.XXX"));
    EXPECT_FALSE(fileExists("nothing-here"));
}

TEST_F(PrnFormTest, FailuresOfThePrinterEndTheRunAtTheirStep)
{
    struct Case {
        const char* failAt;
        bool documentBegun;
    };
    for (const Case& c : {Case{"dpiX", false}, Case{"orientation", false}, Case{"begin", false},
                          Case{"pageWidth", true}, Case{"draw", true}}) {
        SCOPED_TRACE(c.failAt);
        ScopedWorkDir caseDir;
        WizardDriver run;
        FakePrinterScript script;
        script.failAt = QString::fromLatin1(c.failAt);
        run.start();
        run.wizard.PrnForm->setPrinterFactory(
            [&script](QPrinter&) -> std::unique_ptr<platform::Printer> {
                return std::make_unique<FakePrinter>(script);
            });
        run.wizard.DetForm->InstructionEdit->setText(QStringLiteral("Do Not Fold"));
        run.walkTo(run.wizard.PrnForm);
        run.dialogs.answerPrint(true);
        run.click(run.wizard.PrnForm, "FinishBtn");

        EXPECT_EQ(run.dialogs.take(),
                  (QStringList{"print", QStringLiteral("error: The fake printer failed at ") +
                                            QString::fromLatin1(c.failAt)}));
        EXPECT_EQ(script.steps.contains(QStringLiteral("abort")), c.documentBegun);
        EXPECT_FALSE(script.steps.contains(QStringLiteral("end")));
        EXPECT_FALSE(fileExists(settings::configFileName));
        EXPECT_EQ(run.quitRequests, 0);
        EXPECT_EQ(run.wizard.currentPage(), run.wizard.PrnForm);
    }
}

TEST_F(PrnFormTest, PrintEnvTakesEachInputFromItsPageAndDrawsInOrder)
{
    driver.start();
    useFakePrinter();
    // The worked example on the fake printer: 300 dpi, an offset of 75, 2400 x 3150 dots.
    addressbook::TRetForm* ret = driver.wizard.RetForm;
    addressbook::TAddrForm* addr = driver.wizard.AddrForm;
    // The address pages take their fonts from the settings when the walk shows them.
    settings::TConfigRec& config = driver.wizard.IntroForm->Config;
    config.RetFont.Name.assign("Liberation Serif");
    config.RetFont.Size = 12;
    config.AddrFont.Name.assign("Liberation Sans");
    config.AddrFont.Size = 14;
    const QString retFont = QStringLiteral("Liberation Serif");
    const QString addrFont = QStringLiteral("Liberation Sans");
    fake.heightByFont = {{retFont, 50}, {addrFont, 60}};
    fake.widthByText = {{"Bob Receiver", 700}, {"22 High Street", 900}, {"York", 250}};
    ret->ReturnMemo->setPlainText(QStringLiteral("Ann Sender\n\n1 Low Road\nLeeds\n"));
    addr->AddressMemo->setPlainText(QStringLiteral("Bob Receiver\n22 High Street\n\nYork"));
    driver.wizard.DetForm->InstructionEdit->setText(QStringLiteral("Do Not Fold"));

    driver.walkTo(driver.wizard.PrnForm);
    choose(orientation(), 1);
    choose(position(), 1);
    driver.dialogs.answerPrint(true);
    driver.click(page(), "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    const QStringList expected{
        "dpiX",
        "dpiY",
        "offsetX",
        "orientation portrait",
        "begin",
        "pageWidth",
        "pageHeight",
        "font " + retFont,
        "height X",
        "font " + addrFont,
        "height X",
        "width Bob Receiver",
        "width 22 High Street",
        "width",
        "width York",
        "font " + retFont,
        "draw " + retFont + " (262, 37) Ann Sender",
        "draw " + retFont + " (262, 87) 1 Low Road",
        "draw " + retFont + " (262, 137) Leeds",
        "draw " + retFont + " (262, 1025) Do Not Fold",
        "font " + addrFont,
        "draw " + addrFont + " (787, 424) Bob Receiver",
        "draw " + addrFont + " (787, 484) 22 High Street",
        "draw " + addrFont + " (787, 544) York",
        "end",
    };
    EXPECT_EQ(fake.steps, expected);
    EXPECT_EQ(driver.quitRequests, 1);
}

TEST_F(PrnFormTest, ClicksWhileThePageGoesToThePrinterDoNothing)
{
    driver.start();
    useFakePrinter();
    driver.walkTo(driver.wizard.PrnForm);
    bool clicked = false;
    fake.whileDrawing = [this, &clicked] {
        if (clicked)
            return;
        clicked = true;
        driver.click(page(), "FinishBtn");
        driver.click(page(), "BackBtn");
        driver.click(page(), "CancelBtn");
    };
    driver.dialogs.answerPrint(true);
    driver.click(page(), "FinishBtn");

    EXPECT_TRUE(clicked);
    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    EXPECT_EQ(fake.documentsBegun, 1);
    EXPECT_EQ(fake.steps.back(), QStringLiteral("end"));
    EXPECT_EQ(driver.wizard.currentPage(), page());
    EXPECT_EQ(driver.quitRequests, 1);
    EXPECT_EQ(readBytes(settings::configFileName), firstRunSettingsBytes());
}

TEST_F(PrnFormTest, WholeWizardPrintsOnePageWritesTheSettingsAndEnds)
{
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    driver.answerPrintToFile(pdfPath());
    driver.click(page(), "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    const PdfInfo info = readPdfInfo(pdfPath());
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.pages, 1);
    EXPECT_GT(info.width, info.height) << "the Vertical feed prints a landscape page";
    EXPECT_EQ(readBytes(settings::configFileName), firstRunSettingsBytes());
    EXPECT_EQ(driver.quitRequests, 1);
    // The orientation stays on the program's printer.
    EXPECT_EQ(page()->printer().pageLayout().orientation(), QPageLayout::Landscape);
}

} // namespace
