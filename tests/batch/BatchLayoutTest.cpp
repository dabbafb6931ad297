// SPDX-License-Identifier: GPL-3.0-or-later
// What postwain-batch prints is what the wizard prints: the same lines of each record, laid
// out and measured the same way, on pages that read back alike.
#include "addressbook/AddrBook.h"
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "batch/EnvelopeSources.h"
#include "batch/PagePlan.h"
#include "batch/PrinterSetup.h"
#include "platform/qt/QtPrinter.h"
#include "print/PrnUnit.h"
#include "settings/Real6.h"
#include "size/SizeUnit.h"
#include "tests/batch/BatchRunner.h"
#include "tests/print/PdfTools.h"
#include "tests/support/Records.h"
#include "tests/support/RowNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Both programs lay the envelope out on the same sheet: Letter from a PDF writer at 1200 dots
// per inch, with 10 points of margin all round, as postwain-batch's sheet without a printer.
void useLetterPdfSheet(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(1200);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Point));
    printer.setOutputFileName(file);
}

struct Sheet {
    const char* name;
    int orientation;
    int position;
    int sizeIndex;
};

void PrintTo(const Sheet& s, std::ostream* out)
{
    *out << s.name;
}

class SameAsTheWizard : public ::testing::TestWithParam<Sheet> {
protected:
    static void SetUpTestSuite()
    {
        // No printer in this process or in the program it starts: both lay out on the sheet
        // of a PDF writer.
        qputenv("CUPS_SERVER",
                QDir::temp().absoluteFilePath("postwain-no-cups.sock").toLocal8Bit());
    }

    void writeFiles(std::int32_t recipient)
    {
        static Sheet sheet;
        sheet = GetParam();
        static std::int32_t stored;
        stored = recipient;
        writeSettingsFile([](settings::TConfigRec& c) {
            settings::EncodeReal6(9.5L, c.EnvWidth);
            settings::EncodeReal6(4.125L, c.EnvHeight);
            c.SizeIndex = sheet.sizeIndex;
            c.FeedOrientation = sheet.orientation;
            c.FeedPosition = sheet.position;
            c.AddrRecNo = stored;
            setFont(c.AddrFont, "Liberation Sans", 13, 0x00800000, platform::fsBold);
            setFont(c.RetFont, "Liberation Serif", 9, 0, platform::fsItalic);
        });
    }

    ScopedWorkDir dir;
};

TEST_P(SameAsTheWizard, EachPageOfThePdfReadsBackAsTheWizardsPageForThatRecipient)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QList<QStringList> recipients = {
        {"Bartholomew Receiver", "Highstreet 22", "Yorkshire"},
        {QString::fromUtf8("Zoë Ångström"), QString::fromUtf8("Straße 5"), "  Indented", "Kent"},
        {"Desmond Third", "Market Place 1", "York", "YO1 7HH", "England"},
    };
    writeBook("Address.Fil", recipients);
    writeBook("Return.Fil", {{"Annabel Sender", "Lowfield Road", "Leeds"}});
    writeFiles(0);

    const BatchResult batch = runBatch({"print", "--records", "all", "--instruction", "Do Not Fold",
                                        "--paper", "Letter", "--pdf", "cards.pdf"});
    ASSERT_EQ(batch.exitCode, 0) << batch.err.toStdString();
    ASSERT_EQ(readPdfInfo("cards.pdf").pages, 3);

    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        writeFiles(page - 1);
        WizardDriver driver;
        driver.start();
        driver.walkTo(driver.wizard.DetForm);
        QTest::keyClicks(driver.wizard.DetForm->InstructionEdit, "Do Not Fold");
        driver.click(driver.wizard.DetForm, "NextBtn");
        const QString wizardPdf = QDir::current().absoluteFilePath("wizard.pdf");
        driver.dialogs.answerPrint(
            true, [wizardPdf](QPrinter& printer) { useLetterPdfSheet(printer, wizardPdf); });
        driver.click(driver.wizard.PrnForm, "FinishBtn");
        ASSERT_EQ(driver.quitRequests, 1) << "the wizard printed";

        const QList<PdfWord> expected = readPdfWords(wizardPdf);
        const QList<PdfWord> words = readPdfWords("cards.pdf", page);
        ASSERT_EQ(words.size(), expected.size());
        // A #10 envelope fed Horizontal is wider than Letter: what falls off the sheet is
        // missing from both alike.
        ASSERT_GE(words.size(), 8);
        for (qsizetype i = 0; i < words.size(); ++i) {
            SCOPED_TRACE(expected[i].text.toStdString());
            EXPECT_EQ(words[i].text, expected[i].text);
            EXPECT_NEAR(words[i].xMin, expected[i].xMin, 0.01);
            EXPECT_NEAR(words[i].yMin, expected[i].yMin, 0.01);
            EXPECT_NEAR(words[i].xMax, expected[i].xMax, 0.01);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Feeds, SameAsTheWizard,
                         ::testing::Values(Sheet{"NumberTenVerticalRight", 0, 0, 3},
                                           Sheet{"NumberTenHorizontalCenter", 1, 1, 3},
                                           Sheet{"NumberTenHorizontalLeft", 1, 2, 3}),
                         byRowName);

TEST(RecordLines, AreTheLinesTheRecipientPageShowsAndPrints)
{
    ScopedWorkDir dir;
    // Windows-1252 bytes as earlier versions stored them, a no-break space, and line breaks
    // inside a slot, which only a damaged or foreign book holds.
    const std::vector<std::string> awkward[] = {
        {"Zo\xEB \xC5ngstr\xF6m",
         "Stra\xDF"
         "e\xA0"
         "5",
         "  Indented"},
        {"Flat 2\r\nThe House", "Lane\rEnd", "Last\n"},
        {"\x80uro Office", "\x85", "trailing  "},
    };
    for (const auto& lines : awkward)
        addressbook::AppendRecord("Address.Fil", addressbook::LinesToRecord(lines).record);
    writeSettingsFile([](settings::TConfigRec&) {});

    WizardDriver driver;
    driver.start();
    driver.walkTo(driver.wizard.AddrForm);
    for (std::int32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(batch::addressLines(addressbook::ReadRecord("Address.Fil", index)),
                  driver.wizard.AddrForm->memoLines());
        driver.click(driver.wizard.AddrForm, "DownBtn");
    }
}

TEST(PagePlanner, MeasuresAndPlacesEveryTextAsThePrintDrawsIt)
{
    ScopedWorkDir dir;
    qputenv("CUPS_SERVER", QDir::temp().absoluteFilePath("postwain-no-cups.sock").toLocal8Bit());
    print::EnvelopeJob job;
    job.EnvWidth = 9.5L;
    job.EnvHeight = 4.125L;
    job.Orientation = print::FeedOrientation::Horizontal;
    job.Position = print::FeedPosition::Right;
    job.ReturnLines = {"Annabel Sender", "", "Lowfield Road"};
    job.ReturnFont = {"Liberation Serif", 11, 0, 0};
    job.RecipientLines = {"Bartholomew Receiver", "Highstreet 22"};
    job.RecipientFont = {"Liberation Sans", 16, 0, platform::fsBold};
    job.Instruction = "Fragile";

    batch::TargetChoices target;
    target.paper = "Env10";
    QPrinter printed(QPrinter::HighResolution);
    batch::setUpPrinter(printed, target, QDir::current().absoluteFilePath("p.pdf"), false);
    platform::QtPrinter surface(printed);
    const print::EnvelopeLayout layout = print::printEnvelope(surface, job);

    QPrinter planned(QPrinter::HighResolution);
    batch::setUpPrinter(planned, target, QString(), false);
    batch::PagePlanner planner(planned, job);
    const batch::PagePlan plan = planner.plan(job);
    ASSERT_EQ(plan.texts.size(), qsizetype(layout.Draws.size()));
    for (qsizetype i = 0; i < plan.texts.size(); ++i) {
        const print::TTextDraw& draw = layout.Draws[std::size_t(i)];
        EXPECT_EQ(plan.texts[i].x, draw.X);
        EXPECT_EQ(plan.texts[i].y, draw.Y);
        EXPECT_EQ(plan.texts[i].text, QString::fromStdU16String(draw.Text));
    }
    EXPECT_EQ(plan.paper, "Env10");
    EXPECT_EQ(plan.printable, QRect(0, 0, printed.width(), printed.height()));
}

} // namespace
