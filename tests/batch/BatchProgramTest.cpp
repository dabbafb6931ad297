// SPDX-License-Identifier: GPL-3.0-or-later
// The real postwain-batch program, run as a user runs it: no display, its exit statuses, its
// messages, and what it writes and leaves alone.
#include "batch/CommandLine.h"
#include "settings/ConfigFile.h"
#include "settings/Real6.h"
#include "tests/batch/BatchRunner.h"
#include "tests/print/PdfTools.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Records.h"
#include "tests/support/RowNames.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

namespace {

// Starts the built program in a temporary work folder and judges it by its exit status, its two
// output streams and the files it leaves. The fixture first writes a settings file, through
// numberTen, for a 9.5 x 4.125 inch envelope, a book of three recipients and a return book of one.
// A test then calls runBatch with relative file names, and often compares folderContents from
// before and after the run. Failures with one pattern are rows of a parameterised test, and cut
// envelopes have their own tests around exit status 3. The permission test runs the command line
// inside the test process instead.
void numberTen(settings::TConfigRec& config)
{
    settings::EncodeReal6(9.5L, config.EnvWidth);
    settings::EncodeReal6(4.125L, config.EnvHeight);
    config.SizeIndex = 3;
    setFont(config.AddrFont, "Liberation Sans", 14, 0, platform::fsBold);
    setFont(config.RetFont, "Liberation Serif", 10, 0, 0);
}

// Tests count on exactly three recipients and one return address: three pages for "all", "2,3-5"
// and "9" past the end, "--return 2" past the end, and #4 for an appended recipient. A change to
// these books changes those expectations.
class BatchProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeSettingsFile(numberTen);
        writeBook("Address.Fil", {{"Bartholomew Receiver", "Highstreet 22", "Yorkshire"},
                                  {"Chloe Second", "Lowgate 4", "Hull"},
                                  {"Desmond Third", "Market Place 1", "York"}});
        writeBook("Return.Fil", {{"Annabel Sender", "Lowfield Road", "Leeds"}});
    }

    // As a member it is built before SetUp runs and destroyed after the test body, so the relative
    // names written in SetUp and in the tests fall inside the temporary folder.
    ScopedWorkDir dir;
};

TEST_F(BatchProgram, PrintsOnePagePerRecipientWithNoDisplayAndLeavesItsFilesAlone)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QMap<QString, QByteArray> before = folderContents();
    const BatchResult result = runBatch({"print", "--records", "all", "--pdf", "cards.pdf"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString()) << "no progress line when standard error is no terminal";
    EXPECT_EQ(readPdfInfo("cards.pdf").pages, 3);

    // The PDF is the one permitted difference. With it taken out, the maps differ if a file was
    // added, removed or changed by a single byte, so a leftover temporary file fails the test as
    // well.
    QMap<QString, QByteArray> after = folderContents();
    after.remove("cards.pdf");
    EXPECT_EQ(after, before) << "the settings and the books are as they were, no file is left";
}

TEST_F(BatchProgram, StartsWithoutADisplayWhateverTheEnvironmentNames)
{
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> set;
    };
    const Case cases[] = {
        {"no display at all", {}},
        {"a display that is not there", {{"DISPLAY", ":97"}}},
        {"a platform that cannot start",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", "none"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh in each pass, so the variables of one case do not reach the next. The base
        // environment has the display variables removed, and the case then puts its own back.
        QProcessEnvironment environment = noDisplayNoPrinter();
        for (const auto& [name, value] : c.set)
            environment.insert(name, value);
        // The earlier pass left a file of this name, which would satisfy the check below even if
        // this run wrote nothing.
        QFile::remove("one.pdf");
        const BatchResult result = runBatch({"print", "--pdf", "one.pdf"}, environment);
        // A Qt program that cannot start its platform plugin aborts. That shows here as a run that
        // did not finish, so the program must get past the unusable xcb setting by itself.
        ASSERT_TRUE(result.finished) << result.err.toStdString();
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(QFile::exists("one.pdf"));
    }
}

// One row of the failure table. Status 1 stands for a request that fails against the files,
// folders, printers or paper sizes at hand, and 2 for a command line that is refused as it is
// written.
struct FailureCase {
    const char* name;
    // A plain function pointer, so a row's lambda cannot capture anything. Null leaves the
    // fixture's files as SetUp wrote them.
    void (*prepare)();
    QStringList arguments;
    int status;
    // Only a part of the expected message, looked for anywhere in standard error, so a row can
    // leave out wording it does not test.
    const char* message;
};

// GoogleTest finds this by its argument's type when it prints a parameter. Without it a row would
// be shown as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out)
{
    *out << c.name;
}

class BatchFailures : public BatchProgram, public ::testing::WithParamInterface<FailureCase> {};

// Every failure says what and where on standard error, exits with its status and writes
// nothing: no output file, no temporary file, no change to the program's files.
TEST_P(BatchFailures, SayWhatToDoAndWriteNothing)
{
    const FailureCase& c = GetParam();
    if (c.prepare)
        c.prepare();
    // Taken after prepare, so a book or settings file that the row damaged or removed on purpose
    // belongs to the state that the run must leave untouched.
    const QMap<QString, QByteArray> before = folderContents();
    const BatchResult result = runBatch(c.arguments);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, c.status);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    EXPECT_TRUE(result.err.startsWith("postwain-batch: ")) << result.err.toStdString();
    EXPECT_EQ(folderContents(), before);
}

const QStringList toPdf = {"--pdf", "out.pdf"};

// The rows that rewrite the settings do so without numberTen, so the message about the missing
// width shows 3.625 as the height and not the fixture's 4.125. NoPrinterAndNoFile gives the same
// result on a machine with printers, because runBatch's environment points CUPS at a socket that
// is not there. MissingPrinter names a PDF as well, which shows that an unknown queue is refused
// even when nothing goes to it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchFailures,
    ::testing::Values(
        FailureCase{"RecordRangePastTheEnd", nullptr,
                    QStringList{"print", "--records", "2,3-5"} + toPdf, 1,
                    "record #5 is past the end of the address book \"Address.Fil\", which holds "
                    "3 records"},
        FailureCase{"EmptyBook", [] { writeBytes("Address.Fil", {}); },
                    QStringList{"print", "--records", "all"} + toPdf, 1,
                    "the address book \"Address.Fil\" holds no addresses"},
        FailureCase{"NoBook", [] { std::remove("Address.Fil"); }, QStringList{"print"} + toPdf, 1,
                    "there is no address book \"Address.Fil\" here"},
        FailureCase{"SettingsCutShort",
                    [] { writeBytes("Postwain.Cfg", std::vector<unsigned char>(50, 0x83)); },
                    QStringList{"print"} + toPdf, 1,
                    "Postwain.Cfg: Read beyond end of file: the settings file is damaged"},
        FailureCase{
            "SettingsWithoutAFeed",
            [] { writeSettingsFile([](settings::TConfigRec& c) { c.FeedOrientation = -1; }); },
            QStringList{"print"} + toPdf, 1,
            "Postwain.Cfg holds no feed orientation: give --feed vertical"},
        FailureCase{"SettingsWithoutASize",
                    [] { writeSettingsFile([](settings::TConfigRec& c) { c.EnvWidth = {}; }); },
                    QStringList{"print"} + toPdf, 1, "holds the envelope size 0 x 3.625 inches"},
        FailureCase{"MissingPrinter", nullptr,
                    QStringList{"print", "--printer", "NoSuchQueue"} + toPdf, 1,
                    "there is no printer \"NoSuchQueue\""},
        FailureCase{"NoPrinterAndNoFile", nullptr, QStringList{"print"}, 1,
                    "there is no default printer"},
        FailureCase{"ReturnAddressPastTheEnd", nullptr,
                    QStringList{"print", "--return", "2"} + toPdf, 1,
                    "--return 2: the return address book \"Return.Fil\" holds 1 record"},
        FailureCase{"UnknownPaper", nullptr, QStringList{"print", "--paper", "Napkin"} + toPdf, 1,
                    "--paper \"Napkin\": no paper size is called so"},
        FailureCase{"EnvelopeTooLargeForThePrinter", nullptr,
                    QStringList{"print", "--size", "1e30x4"} + toPdf, 1,
                    "the envelope is too large for the printer's dots: choose a smaller --size"},
        FailureCase{"MissingFolder", nullptr, QStringList{"-C", "nowhere", "print"} + toPdf, 1,
                    "-C \"nowhere\": there is no such folder"},
        FailureCase{"BackwardRange", nullptr, QStringList{"print", "--records", "3-1"} + toPdf, 2,
                    "the range 3-1 runs backwards"},
        FailureCase{"UnknownFeed", nullptr, QStringList{"print", "--feed", "sideways"} + toPdf, 2,
                    "--feed \"sideways\": choose vertical or horizontal"},
        FailureCase{"AmbiguousSize", nullptr,
                    QStringList{"preview", "--size", "1", "--png", "p.png"}, 2, "could be any of"},
        FailureCase{"UnknownOption", nullptr, QStringList{"print", "--colour", "red"}, 2,
                    "Unknown option 'colour'"},
        FailureCase{"UnknownCommand", nullptr, QStringList{"merge"}, 2,
                    "unknown command \"merge\""},
        FailureCase{"NoCommand", nullptr, QStringList{}, 2, "no command given"},
        FailureCase{"OutputOverTheBook", nullptr, QStringList{"print", "--pdf", "Address.Fil"}, 2,
                    "would overwrite the program's own file Address.Fil"},
        FailureCase{"CopiesOfAFile", nullptr, QStringList{"print", "--copies", "2"} + toPdf, 2,
                    "a PDF file holds each envelope once"},
        FailureCase{"PreviewWithoutAPicture", nullptr, QStringList{"preview"}, 2,
                    "preview needs --png FILE or --pdf FILE"}),
    byRowName);

TEST_F(BatchProgram, RunsOnTheFilesOfTheFolderThatDashCNames)
{
    // The files are moved and not copied, so the working folder holds no settings or books and a
    // run that ignored -C would fail.
    ASSERT_EQ(::mkdir("elsewhere", 0755), 0);
    for (const char* name : {"Postwain.Cfg", "Address.Fil", "Return.Fil"})
        ASSERT_TRUE(QFile::rename(name, QStringLiteral("elsewhere/") + name));
    const BatchResult result =
        runBatch({"-C", "elsewhere", "print", "--records", "2", "--pdf", "two.pdf"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(QFile::exists("elsewhere/two.pdf")) << "relative names are taken in the folder";
    // The same folder is named from the same starting place, this time with the option last. The
    // run replaces the two.pdf of the first run, so its exit status is what shows success.
    const BatchResult after = runBatch({"print", "--pdf", "two.pdf", "-C", "elsewhere"});
    EXPECT_EQ(after.exitCode, 0) << "-C after the command: " << after.err.toStdString();
}

TEST_F(BatchProgram, HelpAndVersionGoToStandardOutput)
{
    const BatchResult help = runBatch({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("Usage: postwain-batch [-C DIR] COMMAND"));
    EXPECT_TRUE(help.out.contains("  print "));
    EXPECT_TRUE(help.out.contains("  preview "));
    const BatchResult printHelp = runBatch({"print", "--help"});
    EXPECT_EQ(printHelp.exitCode, 0);
    EXPECT_TRUE(printHelp.out.contains("--records <LIST>"));
    // The help of a command lists that command's own options, and --png belongs to preview.
    EXPECT_FALSE(printHelp.out.contains("--png"));
    const BatchResult version = runBatch({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // Only the leading "1." is fixed, so a new minor version does not break the test.
    EXPECT_TRUE(version.out.startsWith("postwain-batch 1."));
}

TEST_F(BatchProgram, PreviewReportsANumberTenFedHorizontalOnA4AsCut)
{
    // The size comes from the settings, 9.5 inches wide, while an upright A4 sheet is about 8.27
    // inches wide. Status 3 reports the cut, yet the picture is still written, so the user can
    // look at the problem.
    const BatchResult result = runBatch(
        {"preview", "--feed", "horizontal", "--paper", "A4", "--png", "sheet.png", "--dpi", "50"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(
        "postwain-batch: a #10 envelope fed Horizontal is wider than A4: choose Vertical "
        "(--feed vertical), or the paper size Env10 fed Vertical (--paper Env10 --feed "
        "vertical)\n"))
        << result.err.toStdString();

    // The picture holds the sheet and the envelope, which is wider than the sheet: 9.5
    // inches and a quarter of an inch around, at 50 pixels an inch.
    const QImage picture("sheet.png");
    ASSERT_FALSE(picture.isNull());
    // The expected width is (9.5 + 0.5) * 50 = 500 pixels and the height (11.69 + 0.5) * 50 =
    // 609.5. The width follows the envelope and the height follows the sheet.
    EXPECT_NEAR(picture.width(), (9.5 + 0.5) * 50, 15);
    EXPECT_NEAR(picture.height(), (11.69 + 0.5) * 50, 5);
}

TEST_F(BatchProgram, PreviewReportsANumberTenFedVerticalOnEnv10AsWhole)
{
    if (!havePdfTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    // One preview run writes both the picture and the PDF. An envelope that prints whole must
    // leave standard error empty, so even a harmless remark would fail this test.
    const BatchResult result = runBatch(
        {"preview", "--feed", "vertical", "--paper", "Env10", "--png", "s.png", "--pdf", "s.pdf"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QString());
    EXPECT_FALSE(QImage("s.png").isNull());
    const PdfInfo info = readPdfInfo("s.pdf");
    EXPECT_EQ(info.pages, 1);
    EXPECT_GT(info.width, info.height) << "the landscape sheet of a Vertical feed";
}

TEST_F(BatchProgram, PreviewNamesEachRecipientThatWouldBeCut)
{
    // writeBook appends, so this address becomes record #4 behind the fixture's three. It is one
    // long line in the 14 point address font, set against an envelope of only 3 x 2 inches.
    writeBook("Address.Fil", {{"A recipient whose line is much too long"}});
    const BatchResult result = runBatch({"preview", "--records", "4", "--size", "3x2", "--feed",
                                         "vertical", "--paper", "Env10", "--png", "p.png"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_TRUE(result.err.contains("record #4, A recipient whose line is much too long: the "
                                    "recipient address runs past the envelope's left "
                                    "edge by"))
        << result.err.toStdString();
}

TEST_F(BatchProgram, CheckRefusesToPrintWhatWouldBeCutUnlessForced)
{
    const QStringList cut = {"print",   "--check", "--feed", "horizontal",
                             "--paper", "A4",      "--pdf",  "cards.pdf"};
    // The refusal must be tested first: the forced run below creates cards.pdf, after which its
    // absence could no longer be checked.
    const BatchResult refused = runBatch(cut);
    EXPECT_EQ(refused.exitCode, 3);
    EXPECT_TRUE(refused.err.contains("a #10 envelope fed Horizontal is wider than A4"));
    EXPECT_TRUE(refused.err.contains("nothing printed"));
    EXPECT_FALSE(QFile::exists("cards.pdf"));

    // Forcing changes the outcome and not the report: the same warning appears, but the file is
    // written and the status is 0.
    const BatchResult forced = runBatch(cut + QStringList{"--force"});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_TRUE(forced.err.contains("a #10 envelope fed Horizontal is wider than A4"));
    EXPECT_TRUE(QFile::exists("cards.pdf"));

    // No --feed is given, so the feed comes from the settings file. This shows that --check lets a
    // job through when nothing is cut.
    const BatchResult whole =
        runBatch({"print", "--check", "--paper", "Env10", "--pdf", "whole.pdf"});
    EXPECT_EQ(whole.exitCode, 0) << whole.err.toStdString();
    EXPECT_TRUE(QFile::exists("whole.pdf"));
}

TEST_F(BatchProgram, AFailedJobKeepsTheFileItWouldHaveReplaced)
{
    // Record 9 is past the end of a book of three, so the job fails. The old bytes survive only if
    // the program does not open or empty the target before it knows that the job can be done.
    writeBytes("cards.pdf", {'o', 'l', 'd'});
    const BatchResult result = runBatch({"print", "--records", "9", "--pdf", "cards.pdf"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(readBytes("cards.pdf"), (std::vector<unsigned char>{'o', 'l', 'd'}));
}

TEST_F(BatchProgram, ProgressLineOnATerminalUnlessQuiet)
{
    const QString script = QStandardPaths::findExecutable("script");
    if (script.isEmpty())
        GTEST_SKIP() << "script(1) is not installed to give the program a terminal";
    // script(1) runs its command on a pseudo-terminal, where standard output and standard error
    // arrive together, so the progress line can be read from script's own output. The -e option
    // passes on the exit status of the program, -q drops script's own messages, and /dev/null
    // takes the transcript. The path is in single quotes because script hands the command to a
    // shell.
    const auto onTerminal = [&](const QString& extra) {
        QProcess process;
        process.setProcessEnvironment(noDisplayNoPrinter());
        process.start(script, {"-qec",
                               QStringLiteral("'%1' print --records all --pdf t.pdf %2")
                                   .arg(QStringLiteral(POSTWAIN_BATCH), extra),
                               "/dev/null"});
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    // The line counts up to the number of recipients, so the final state for the fixture's book is
    // 3 of 3.
    EXPECT_TRUE(onTerminal(QString()).contains("3 of 3 envelopes"));
    EXPECT_FALSE(onTerminal("--quiet").contains("envelopes"));
}

// Run again as an ordinary user, where file modes bind.
class PermissionsBatch : public OrdinaryUserOnly<BatchProgram> {};

TEST_F(PermissionsBatch, FilesThatMayNotBeWrittenAreReportedWithWhatToDo)
{
    batch::ExitStatus status{};

    // The file can still be read. The run fails because the program opens its settings for reading
    // and writing at once, even for a job that only prints.
    ASSERT_EQ(::chmod(settings::configFileName, 0444), 0);
    QString err = errorsOfRunning({"print", "--pdf", "cards.pdf"}, &status);
    EXPECT_EQ(status, batch::ExitStatus::Failure);
    EXPECT_TRUE(err.contains("Postwain.Cfg: File access denied: the program opens it for reading "
                             "and writing: make it readable and writable for you"))
        << err.toStdString();
    EXPECT_FALSE(QFile::exists("cards.pdf"));
    // Write permission is given back so that the second half can fail for one reason only, the
    // folder.
    ASSERT_EQ(::chmod(settings::configFileName, 0644), 0);

    // A folder without write permission refuses new names, so neither the PDF nor a temporary file
    // beside it can be created, and the check for an empty folder covers both.
    ASSERT_EQ(::mkdir("out", 0555), 0);
    err = errorsOfRunning({"print", "--pdf", "out/cards.pdf"}, &status);
    EXPECT_EQ(status, batch::ExitStatus::Failure);
    EXPECT_TRUE(err.contains("cannot write the file \"out/cards.pdf\"")) << err.toStdString();
    EXPECT_TRUE(QDir("out").isEmpty());
}

} // namespace
