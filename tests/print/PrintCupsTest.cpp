// SPDX-License-Identifier: GPL-3.0-or-later
// The whole wizard printing through a CUPS queue that writes PDF files (cups-pdf), as a
// user's print does. ./test.sh starts a private CUPS scheduler with such a queue and names
// it in POSTWAIN_CUPS_QUEUE, the folder the queue writes to in POSTWAIN_CUPS_OUTPUT and the
// scheduler in CUPS_SERVER.
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "print/PrnUnit.h"
#include "settings/ConfigFile.h"
#include "size/SizeUnit.h"
#include "tests/batch/BatchRunner.h"
#include "tests/print/PdfTools.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QThread>
#include <QtTest/QTest>

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int jobTimeoutMs = 120000;

// Name -> (modification time, size) of the PDF files in a folder.
using FolderState = QMap<QString, QPair<QDateTime, qint64>>;

FolderState pdfFiles(const QString& folder)
{
    FolderState state;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files)
        state.insert(file.absoluteFilePath(), {file.lastModified(), file.size()});
    return state;
}

bool jobsPending(const QString& queue)
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    if (!lpstat.waitForFinished(10000))
        return true;
    return !lpstat.readAllStandardOutput().trimmed().isEmpty();
}

class ThroughCups : public ::testing::Test {
protected:
    void SetUp() override
    {
        queue = qEnvironmentVariable("POSTWAIN_CUPS_QUEUE");
        output = qEnvironmentVariable("POSTWAIN_CUPS_OUTPUT");
        const bool underCi = qEnvironmentVariable("CI") == QStringLiteral("true");
        if (queue.isEmpty() || output.isEmpty()) {
            if (underCi)
                FAIL() << "no CUPS queue for the test: run it through ./test.sh as root, which "
                          "starts a CUPS scheduler with a PDF queue";
            GTEST_SKIP() << "no CUPS queue for the test (POSTWAIN_CUPS_QUEUE and "
                            "POSTWAIN_CUPS_OUTPUT are unset; ./test.sh sets them when run as "
                            "root with CUPS installed)";
        }
        ASSERT_TRUE(havePdfTools()) << "poppler-utils are needed to read the printed PDF";
        ASSERT_FALSE(QPrinterInfo::printerInfo(queue).isNull())
            << "CUPS at " << qEnvironmentVariable("CUPS_SERVER").toStdString()
            << " does not offer the queue " << queue.toStdString();
        before = pdfFiles(output);
    }

    void TearDown() override
    {
        for (const QString& file : printed)
            QFile::remove(file);
    }

    // Walks the wizard from its start, with an instruction line typed on its page, and
    // prints through the queue with `copies` chosen in the dialog.
    void printThroughTheWizard(int copies)
    {
        driver.start();
        driver.walkTo(driver.wizard.DetForm);
        QTest::keyClicks(driver.wizard.DetForm->InstructionEdit,
                         QStringLiteral("Handle With Care Please"));
        driver.click(driver.wizard.DetForm, "NextBtn");
        const QString name = queue;
        driver.dialogs.answerPrint(true, [name, copies](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(name);
            printer.setCopyCount(copies);
        });
        driver.click(driver.wizard.PrnForm, "FinishBtn");

        EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
        EXPECT_EQ(driver.wizard.PrnForm->printer().printerName(), queue);
        EXPECT_EQ(readBytes(settings::configFileName), firstRunSettingsBytes());
        EXPECT_EQ(driver.quitRequests, 1);
    }

    // The PDF files that the queue wrote since the test began, once its jobs are done.
    QStringList waitForOutput()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < jobTimeoutMs) {
            QStringList found;
            const FolderState now = pdfFiles(output);
            for (auto it = now.begin(); it != now.end(); ++it)
                if (!before.contains(it.key()) || before.value(it.key()) != it.value())
                    found << it.key();
            if (!found.isEmpty() && !jobsPending(queue) && readPdfInfo(found.first()).ok) {
                printed = found;
                return found;
            }
            QThread::msleep(250);
        }
        ADD_FAILURE() << "the queue " << queue.toStdString() << " wrote no PDF to "
                      << output.toStdString() << " within " << jobTimeoutMs / 1000 << " s";
        return {};
    }

    // The printed sheet is the queue's portrait paper; a landscape page comes out turned on
    // it, its lines running up the sheet, as a real printer puts it on its paper. A viewer's
    // rotation of the sheet is taken into account.
    static bool printedLandscape(const PdfInfo& info, const QList<PdfWord>& words)
    {
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const PdfWord& w : words) {
            minX = qMin(minX, w.xMin);
            maxX = qMax(maxX, w.xMax);
            minY = qMin(minY, w.yMin);
            maxY = qMax(maxY, w.yMax);
        }
        const bool linesRunDown = maxY - minY > maxX - minX;
        const bool sheetLandscape = (info.width > info.height) != (info.rotation % 180 != 0);
        return linesRunDown != sheetLandscape;
    }

    QString queue;
    QString output;
    FolderState before;
    QStringList printed;
    ScopedWorkDir dir;
    WizardDriver driver;
};

// Runs a CUPS command of the test's own scheduler; true when it succeeded.
bool cupsCommand(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return false;
    if (process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << ": "
                      << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A queue of the test's kind that a test may stop, refuse jobs on or delete. It goes, with
// its jobs, when the test ends.
class ExtraQueue {
public:
    explicit ExtraQueue(QString name)
        : name_(std::move(name))
    {
        const QString model = qEnvironmentVariable("POSTWAIN_CUPS_MODEL");
        EXPECT_FALSE(model.isEmpty()) << "POSTWAIN_CUPS_MODEL is unset; ./test.sh sets it";
        EXPECT_TRUE(cupsCommand("lpadmin", {"-p", name_, "-E", "-v", "cups-pdf:/", "-m", model}));
    }
    ~ExtraQueue()
    {
        if (QPrinterInfo::printerInfo(name_).isNull())
            return;
        cupsCommand("cancel", {"-a", name_});
        cupsCommand("lpadmin", {"-x", name_});
    }
    ExtraQueue(const ExtraQueue&) = delete;
    ExtraQueue& operator=(const ExtraQueue&) = delete;

    const QString& name() const { return name_; }

private:
    QString name_;
};

TEST_F(ThroughCups, AJobThatCupsDoesNotTakeIsAPrinterErrorAndSavesNothing)
{
    const QString notAvailable = "error: The printer \"PostwainDoomed\" is not available";
    const struct {
        const char* what;
        std::function<void(const QString&)> betweenDialogAndPrint;
        QString error;
    } cases[] = {
        {"the queue deleted",
         [](const QString& doomed) {
             cupsCommand("lpadmin", {"-x", doomed});
         },
         notAvailable},
        {"the queue refusing jobs",
         [](const QString& doomed) { cupsCommand("cupsreject", {doomed}); },
         "error: The printer \"PostwainDoomed\" did not accept the job: Destination "
         "\"PostwainDoomed\" is not accepting jobs"},
        {"the scheduler gone", [](const QString&) { cupsSetServer("/nonexistent/cups.sock"); },
         notAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkDir caseDir;
        ExtraQueue extra(QStringLiteral("PostwainDoomed"));
        WizardDriver run;
        run.start();
        run.walkTo(run.wizard.PrnForm);
        const QString name = extra.name();
        run.dialogs.answerPrint(true, [&c, name](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(name);
            c.betweenDialogAndPrint(name);
        });
        run.click(run.wizard.PrnForm, "FinishBtn");
        cupsSetServer(nullptr);

        EXPECT_EQ(run.dialogs.take(), (QStringList{"print", c.error}));
        EXPECT_FALSE(fileExists(settings::configFileName));
        EXPECT_EQ(run.quitRequests, 0);
        EXPECT_EQ(run.wizard.currentPage(), run.wizard.PrnForm);
    }
}

// A stopped queue holds the job until it is started again: the envelope is printed.
TEST_F(ThroughCups, AStoppedQueueThatHoldsTheJobIsASuccess)
{
    ExtraQueue stopped(QStringLiteral("PostwainStopped"));
    ASSERT_TRUE(cupsCommand("cupsdisable", {stopped.name()}));
    driver.start();
    driver.walkTo(driver.wizard.PrnForm);
    const QString name = stopped.name();
    driver.dialogs.answerPrint(true, [name](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
    });
    driver.click(driver.wizard.PrnForm, "FinishBtn");

    EXPECT_EQ(driver.dialogs.take(), QStringList{"print"});
    EXPECT_TRUE(jobsPending(name)) << "the stopped queue holds the job";
    EXPECT_EQ(readBytes(settings::configFileName), firstRunSettingsBytes());
    EXPECT_EQ(driver.quitRequests, 1);
}

TEST_F(ThroughCups, WholeWizardPrintsOneLandscapePage)
{
    printThroughTheWizard(1);
    const QStringList files = waitForOutput();
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();

    const PdfInfo info = readPdfInfo(files.first());
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.pages, 1);
    const QList<PdfWord> words = readPdfWords(files.first());
    ASSERT_FALSE(words.isEmpty()) << "the instruction line is missing from the page";
    EXPECT_TRUE(printedLandscape(info, words))
        << "the Vertical feed prints a landscape page; sheet " << info.width << " x " << info.height
        << ", rotated " << info.rotation;
}

TEST_F(ThroughCups, CopyCountOfTheDialogReachesThePrinter)
{
    printThroughTheWizard(2);
    const QStringList files = waitForOutput();
    ASSERT_EQ(files.size(), 1) << files.join(QLatin1Char(' ')).toStdString();
    const PdfInfo info = readPdfInfo(files.first());
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.pages, 2);
}

TEST_F(ThroughCups, BatchProgramPrintsEveryRecipientInOneJob)
{
    writeBook("Address.Fil", {{"Bartholomew Receiver", "Highstreet 22"},
                              {"Chloe Second", "Lowgate 4"},
                              {"Desmond Third", "Market Place 1"}});
    QProcessEnvironment environment = noDisplayNoPrinter();
    environment.insert(QStringLiteral("CUPS_SERVER"), qEnvironmentVariable("CUPS_SERVER"));
    const BatchResult result =
        runBatch({"print", "--records", "all", "--printer", queue, "--copies", "2"}, environment);
    ASSERT_TRUE(result.finished);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const QStringList files = waitForOutput();
    ASSERT_EQ(files.size(), 1) << "one job: " << files.join(QLatin1Char(' ')).toStdString();
    const PdfInfo info = readPdfInfo(files.first());
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.pages, 6) << "two copies of three envelopes";
}

} // namespace
