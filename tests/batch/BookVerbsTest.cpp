// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs of the real postwain-batch program that move addresses between the books and
// contacts files: import, export and list, with their messages, exit statuses and what they
// leave on the disk.
#include "addressbook/AddrBook.h"
#include "addressbook/BookText.h"
#include "contacts/ContactFileReader.h"
#include "contacts/RecordComposer.h"
#include "platform/core/SharingLock.h"
#include "tests/batch/BatchRunner.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Records.h"
#include "tests/support/RowNames.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

namespace {

using addressbook::TAddrRec;

// A record of these slots, as Windows-1252 bytes; an empty text leaves its slot empty.
TAddrRec recordOf(std::initializer_list<std::string> lines)
{
    // Value-initialised, so slots that are not given hold the same bytes in every record built
    // here. The tests compare whole books byte by byte and depend on that. The list may hold at
    // most as many lines as addrLines has entries.
    TAddrRec record{};
    std::size_t slot = 0;
    for (const std::string& line : lines)
        (record.*addressbook::addrLines[slot++]).assign(line);
    return record;
}

void copyFixture(const char* name)
{
    // QFile::copy does not replace an existing file, so a fixture can be copied only once into a
    // test's folder. A failed ASSERT here leaves this helper but not the test that called it; the
    // test goes on and reports its own failures too.
    const QString from = QStringLiteral(CONTACTS_DATA_DIR "/") + QString::fromLatin1(name);
    ASSERT_TRUE(QFile::copy(from, QString::fromLatin1(name))) << name;
}

void writeText(const char* name, const QByteArray& bytes)
{
    // The file is closed when the function returns, so the bytes are on disk before the program is
    // started.
    QFile file(QString::fromLatin1(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The records that the contacts library makes of a file: what the import must store.
std::vector<TAddrRec> composedFrom(const char* name)
{
    // Using the same library as the program keeps these tests on what import does with the
    // records: their order, their place in the book and their bytes. How a contact is turned into
    // lines is not judged here.
    std::vector<TAddrRec> records;
    for (const auto& composed :
         contacts::composeRecords(contacts::readContactFile(QString::fromLatin1(name))))
        records.push_back(composed.record);
    return records;
}

// The record already in the book before most imports. It takes #1, so imported records are
// numbered from #2, and its survival shows that import adds to the book and does not replace it.
const TAddrRec ann = recordOf({"Ann Archer", "1 Arrow Lane"});

// Unlike the fixture of the printing tests, this one writes no settings file: the tests below show
// import, export and list working in a folder that has none.
class BookVerbs : public ::testing::Test {
protected:
    ScopedWorkDir dir;
};

TEST_F(BookVerbs, ImportAddsTheAddressesOfEveryFileAfterTheBooksRecords)
{
    writeBytes("Address.Fil", bookOf({ann}));
    for (const char* name : {"phone-2.1-latin1.vcf", "google-contacts.csv", "server-4.0.vcf"})
        copyFixture(name);
    // Built in the order of the command line, since the records must be stored file by file in
    // that order, after the record that was there.
    std::vector<TAddrRec> expected{ann};
    for (const char* name : {"phone-2.1-latin1.vcf", "google-contacts.csv", "server-4.0.vcf"}) {
        const std::vector<TAddrRec> records = composedFrom(name);
        expected.insert(expected.end(), records.begin(), records.end());
    }

    const BatchResult result =
        runBatch({"import", "phone-2.1-latin1.vcf", "google-contacts.csv", "server-4.0.vcf"});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(readBytes("Address.Fil"), bookOf(expected));
    // The book held one record, so eleven new ones take the numbers 2 to 12. The summary goes to
    // standard output, while the remarks about single contacts go to standard error.
    EXPECT_EQ(result.out, QStringLiteral("added 11 records to Address.Fil: #2 to #12\n"));
    // Each file's report, before anything was stored: skipped contacts, changed addresses.
    EXPECT_EQ(result.err,
              QStringLiteral("postwain-batch: phone-2.1-latin1.vcf: 1 contact without a postal "
                             "address skipped\n"
                             "postwain-batch: google-contacts.csv: 1 contact without a postal "
                             "address skipped\n"
                             "postwain-batch: server-4.0.vcf:12: Łukasz Wiśniewski: \"Ł\", \"ś\" "
                             "stored as \"?\"\n"));
    // ReadRecord counts from 0, so index 1 is record #2, the first one imported. Decoding the
    // stored line shows that the accented letters survived the change of character set.
    EXPECT_EQ(addressbook::fromBookText(addressbook::ReadRecord("Address.Fil", 1).Line1.text()),
              QStringLiteral("Dr. Jürgen Müller"));
    // No file of this name may be left in the folder, neither here nor after the failed import in
    // ImportWhoseWritesFailLeavesTheOldBookWhole.
    EXPECT_FALSE(QFile::exists("XXX.XXX"));
}

TEST_F(BookVerbs, DryRunShowsEveryRecordAsThePageWouldAndChangesNothing)
{
    // With one record in the return book, the four addresses of the file are announced as #2 to
    // #5, the numbers that a real import would give them.
    writeBytes("Return.Fil", bookOf({ann}));
    copyFixture("desktop-3.0-label.vcf");
    const QMap<QString, QByteArray> before = folderContents();

    const BatchResult result =
        runBatch({"import", "--dry-run", "--into", "return", "desktop-3.0-label.vcf"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("Return Address (Record #2)\n"
                                                     "    Marie-Claire Dubois\n"
                                                     "    Dubois, Lefèvre & Associés\n"
                                                     "    Chemin des Vignes 3\n"
                                                     "    1003 Lausanne\n"
                                                     "    Suisse\n"
                                                     "\n"
                                                     "Return Address (Record #3)\n")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.endsWith(QStringLiteral(
        "4 records would be added to Return.Fil as #2 to #5; nothing was changed.\n")));
    // The checks above see only the beginning and the end of the output; the count makes sure that
    // each of the four records has its heading.
    EXPECT_EQ(result.out.count(QStringLiteral("Return Address (Record #")), 4);
    EXPECT_EQ(folderContents(), before);
}

TEST_F(BookVerbs, AFileThatBreaksOffImportsNothingFromAnyFile)
{
    writeBytes("Address.Fil", bookOf({ann}));
    copyFixture("server-4.0.vcf");
    writeText("broken.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob Baker\r\n"
                            "ADR:;;2 Bread Street;Bakersfield;CA;93301;USA\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Cy Cooper\r\nADR:;;3 Cask");
    const QMap<QString, QByteArray> before = folderContents();

    // The good file stands first on purpose. If files were stored as they were read, its records
    // would already be in the book when the second one fails.
    const BatchResult result = runBatch({"import", "server-4.0.vcf", "broken.vcf"});
    EXPECT_EQ(result.exitCode, 1);
    // Compared as a whole: the remark about letters stored as "?", which the good file causes in
    // other tests, must not appear when the import is given up.
    EXPECT_EQ(result.err, QStringLiteral("postwain-batch: broken.vcf:6: the vCard begun here "
                                         "breaks off: the file ends at line 9 without its "
                                         "END:VCARD: nothing was imported\n"));
    EXPECT_EQ(result.out, QString());
    EXPECT_EQ(folderContents(), before);
}

// Records a contacts program would not write: what only the export of a book carries back.
const std::vector<TAddrRec> awkwardBook{
    recordOf({"Ann Archer", "1 Arrow Lane", "Springfield, IL 62701", "USA"}),
    recordOf({"Bob", "", "Second slot empty, third not"}),
    recordOf({std::string(50, 'x'), "Comma, \"quote\"; semicolon\\backslash"}),
    recordOf(
        {"Tab\there", " blanks around ", "Caf\xE9 \x80 5", "Line 4", "Line 5", "Line 6", "Line 7"}),
    recordOf({}),
};

// The format is both the name of the export option and the file's extension. The last field is the
// word that --from and --into take for the book.
struct RoundTrip {
    const char* format;
    const char* book;
    const char* from;
};

class ExportAndImport : public BookVerbs, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ExportAndImport, GiveTheSameBookByteForByte)
{
    const RoundTrip& c = GetParam();
    // Each half works in its own folder and the exported file lies in their common parent, so the
    // import cannot pick up the original book.
    ASSERT_EQ(::mkdir("here", 0755), 0);
    ASSERT_EQ(::mkdir("there", 0755), 0);
    writeBytes(std::string("here/") + c.book, bookOf(awkwardBook));
    // Relative names are taken in the folder that -C names, so the path has to climb out of "here"
    // and, later, out of "there".
    const QString file = QStringLiteral("../book.") + QString::fromLatin1(c.format);

    const BatchResult exported =
        runBatch({"-C", "here", "export", "--from", c.from, QStringLiteral("--") + c.format, file});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // All five records are counted, the last one included, although every slot of it is empty.
    EXPECT_EQ(exported.out, QStringLiteral("wrote 5 records of %1 to %2\n").arg(c.book, file));
    EXPECT_EQ(QDir(".").entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("book.") + c.format})
        << "the export is in place, nothing beside it";

    const BatchResult imported = runBatch({"-C", "there", "import", "--into", c.from, file});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    // Compared as bytes and not as text, so an empty slot between two full ones, blanks at the
    // ends of a line, a tab and a line of 50 letters must each return exactly as they were.
    EXPECT_EQ(readBytes(std::string("there/") + c.book), bookOf(awkwardBook));
}

INSTANTIATE_TEST_SUITE_P(Formats, ExportAndImport,
                         ::testing::Values(RoundTrip{"vcf", "Address.Fil", "recipients"},
                                           RoundTrip{"csv", "Address.Fil", "recipients"},
                                           RoundTrip{"vcf", "Return.Fil", "return"}),
                         [](const auto& row) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names and requires them to be unique, so the book's file name
                             // cannot be used as it is. The rows become vcfFromRecipients,
                             // csvFromRecipients and vcfFromReturn.
                             return std::string(row.param.format) + "From" +
                                    (row.param.book[0] == 'A' ? "Recipients" : "Return");
                         });

TEST_F(BookVerbs, ListShowsTheNumbersAndFirstLinesOfTheChoiceList)
{
    std::vector<TAddrRec> book;
    // Ten records, and one more below, are enough to need two digits, which shows that the smaller
    // numbers are set to the right.
    for (int i = 1; i <= 10; ++i)
        book.push_back(recordOf({"Person " + std::to_string(i), "Street"}));
    book.push_back(recordOf({"A line\x1b[31m with a terminal's escape", "Street"}));
    writeBytes("Address.Fil", bookOf(book));
    writeBytes("Return.Fil", bookOf({recordOf({"Caf\xE9 Sender"})}));

    const BatchResult recipients = runBatch({"list"});
    EXPECT_EQ(recipients.exitCode, 0) << recipients.err.toStdString();
    const QStringList lines = recipients.out.split(QLatin1Char('\n'));
    // Eleven lines that each end in a newline split into twelve pieces, the last one empty. The
    // ASSERT also guards the indexing that follows.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[0], QStringLiteral(" 1  Person 1"));
    EXPECT_EQ(lines[9], QStringLiteral("10  Person 10"));
    EXPECT_EQ(lines[10], QStringLiteral("11  A line [31m with a terminal's escape"))
        << "control characters are shown as blanks, never sent to the terminal";

    const BatchResult returns = runBatch({"list", "--from", "return"});
    // A book of one record needs one digit, so there is no blank before the number. The stored
    // Windows-1252 byte for the accented letter is written out in the console's encoding.
    EXPECT_EQ(returns.out, QStringLiteral("1  Café Sender\n"));
}

// Another copy of the program holds the folder's files longer than a copy waits for them.
TEST_F(BookVerbs, ImportMeetingAnotherCopyFailsWithIOError32AndStoresNothing)
{
    writeBytes("Address.Fil", bookOf({ann}));
    copyFixture("server-4.0.vcf");
    const QMap<QString, QByteArray> before = folderContents();
    // Declared outside the block because the end of the block releases the lock. The checks need
    // the result after that, and the last import of the test must find the folder free.
    BatchResult result;
    QElapsedTimer waited;
    {
        // This process is the other copy: the program's lock is per process.
        const platform::SharingLock otherCopy;
        waited.start();
        result = runBatch({"import", "server-4.0.vcf"});
    }
    EXPECT_EQ(result.exitCode, 1);
    // Only a lower bound is checked, since the measured time also holds the start of the program
    // and would grow on a slow machine.
    EXPECT_GE(waited.elapsed(), 1900) << "the import gave up before the wait";
    // The last two pieces between newlines are the final line and the empty text after it, so this
    // compares the last line with its newline. The remarks about the contacts file come before it.
    EXPECT_EQ(result.err.section(QLatin1Char('\n'), -2),
              QStringLiteral("postwain-batch: Address.Fil: I/O error 32: postwain is using this "
                             "folder's files just now: try again when it is done; nothing was "
                             "imported\n"));
    EXPECT_EQ(folderContents(), before);
    EXPECT_EQ(runBatch({"import", "server-4.0.vcf"}).exitCode, 0) << "once the other copy is done";
}

// The system refuses the writes of the new book part-way: a file size limit, where the writes
// past it fail with "File too large".
TEST_F(BookVerbs, ImportWhoseWritesFailLeavesTheOldBookWhole)
{
    // Two hundred records make the old book large enough that a few more go past the limit set
    // below.
    std::vector<TAddrRec> old;
    for (int i = 0; i < 200; ++i)
        old.push_back(recordOf({"Person " + std::to_string(i), "Street"}));
    writeBytes("Address.Fil", bookOf(old));
    copyFixture("server-4.0.vcf");
    // Started through a shell instead of runBatch, because the limit has to be set in the process
    // that becomes the program. A write past the limit normally kills the process with SIGXFSZ.
    // The empty trap ignores that signal, exec keeps it ignored, and the write fails with an error
    // instead. As exec replaces the shell, the exit code is the program's own.
    QProcess process;
    process.setProcessEnvironment(noDisplayNoPrinter());
    // 100 KiB: the old book fits, the old book and the new records do not.
    process.start(QStringLiteral("sh"),
                  {"-c", QStringLiteral("trap '' XFSZ; ulimit -f 100; exec '%1' import "
                                        "server-4.0.vcf")
                             .arg(QStringLiteral(POSTWAIN_BATCH))});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    // On Linux 27 is EFBIG, the error of a write that goes past the file size limit.
    EXPECT_TRUE(err.endsWith("postwain-batch: Address.Fil: I/O error 27; nothing was imported\n"))
        << err.toStdString();
    EXPECT_EQ(readBytes("Address.Fil"), bookOf(old));
    EXPECT_FALSE(QFile::exists("XXX.XXX"));
}

TEST_F(BookVerbs, CharsetReadsADesktopExportInTheWindowsCodePage)
{
    // The text is in Windows-1252. The string is broken after \xDF because a hexadecimal escape
    // takes in every hex digit that follows, and the "a" of "allee" would otherwise become part of
    // it.
    writeText("outlook.csv", "First Name,Last Name,Business Street,Business City,"
                             "Business Postal Code,Business Country/Region\r\n"
                             "J\xFCrgen,M\xFCller,Schlo\xDF"
                             "allee 12,M\xFCnchen,80331,Deutschland\r\n");
    const BatchResult refused = runBatch({"import", "outlook.csv"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(
        "outlook.csv:2: bytes that are not valid UTF-8; give the file's character set"))
        << refused.err.toStdString();
    // The refusal comes before anything is stored, so not even an empty book is created.
    EXPECT_FALSE(QFile::exists("Address.Fil"));

    const BatchResult read = runBatch({"import", "--charset", "windows-1252", "outlook.csv"});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    // A book holds Windows-1252 text as well, so the accented letters arrive as the same bytes.
    // The postal code goes before the city, and the country is the last line.
    EXPECT_EQ(readBytes("Address.Fil"), bookOf({recordOf({"J\xFCrgen M\xFCller",
                                                          "Schlo\xDF"
                                                          "allee 12",
                                                          "80331 M\xFCnchen", "Deutschland"})}));
}

TEST_F(BookVerbs, ColumnsMapTheHeaderOfAnyCsvFile)
{
    // The separator is a semicolon and it is not named on the command line, so the import has to
    // find it out from the file. None of these headers needs to be known to the program, as the
    // mapping names all four.
    writeText("members.csv", "Member;Address;Town;Postcode\n"
                             "Dee Dyer;4 Dye Works;Leeds;LS1 4AP\n");
    const BatchResult result =
        runBatch({"import", "--columns", "name=Member,street=Address,city=Town,postcode=Postcode",
                  "members.csv"});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Without a country, a locality without a region takes the European form.
    EXPECT_EQ(readBytes("Address.Fil"),
              bookOf({recordOf({"Dee Dyer", "4 Dye Works", "LS1 4AP Leeds"})}));
}

// One row of the table: the name of the test, the command line, the exit status, and a part of the
// message looked for in standard error.
struct Failure {
    const char* name;
    QStringList arguments;
    int status;
    const char* message;
};

// Lets GoogleTest show a failing row by its name instead of its bytes.
void PrintTo(const Failure& c, std::ostream* out)
{
    *out << c.name;
}

class BookVerbFailures : public BookVerbs, public ::testing::WithParamInterface<Failure> {};

// Every failure says what and where, exits with its status and writes nothing.
TEST_P(BookVerbFailures, SayWhatToDoAndWriteNothing)
{
    const Failure& c = GetParam();
    // Only the recipients' book is written. The rows about a missing book rely on Return.Fil not
    // being there.
    writeBytes("Address.Fil", bookOf({ann}));
    // A complete card with a name and a telephone number but no ADR line, so reading it succeeds
    // and composing an address from it does not.
    writeText("no-address.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eve\r\nTEL:1\r\nEND:VCARD\r\n");
    const QMap<QString, QByteArray> before = folderContents();
    const BatchResult result = runBatch(c.arguments);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, c.status);
    EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
    EXPECT_EQ(folderContents(), before);
}

// Imported alone, no-address.vcf fails with status 1. The rows that combine it with a bad --into,
// --columns or --charset expect 2, which shows that options are judged before the lack of an
// address is reported. MissingFile names it before the file that does not exist and expects the
// complaint about the missing one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookVerbFailures,
    ::testing::Values(
        Failure{"ImportWithoutFiles", {"import"}, 2, "import needs the contacts files to read"},
        Failure{"UnknownBook",
                {"import", "--into", "friends", "no-address.vcf"},
                2,
                "--into \"friends\": choose recipients (Address.Fil) or return (Return.Fil)"},
        Failure{"UnreadableColumns",
                {"import", "--columns", "street", "no-address.vcf"},
                2,
                "--columns: "},
        Failure{"UnknownCharset",
                {"import", "--charset", "klingon", "no-address.vcf"},
                2,
                "--charset \"klingon\": no character set is called so"},
        Failure{"MissingFile",
                {"import", "no-address.vcf", "missing.vcf"},
                1,
                "missing.vcf: cannot be opened: "},
        Failure{"NoPostalAddress",
                {"import", "no-address.vcf"},
                1,
                "no-address.vcf holds no postal address: nothing was imported"},
        Failure{"ExportWithoutAFile", {"export"}, 2, "export needs --vcf FILE or --csv FILE"},
        Failure{"ExportToTwoFiles",
                {"export", "--vcf", "a.vcf", "--csv", "a.csv"},
                2,
                "give --vcf FILE or --csv FILE, not both"},
        Failure{"ExportOverTheBook",
                {"export", "--csv", "Address.Fil"},
                2,
                "--csv \"Address.Fil\" would overwrite the program's own file Address.Fil"},
        Failure{"ExportOfAMissingBook",
                {"export", "--from", "return", "--vcf", "r.vcf"},
                1,
                "there is no address book \"Return.Fil\" here"},
        Failure{"ListOfAMissingBook",
                {"list", "--from", "return"},
                1,
                "there is no address book \"Return.Fil\" here"},
        Failure{"ListTakesNoFile", {"list", "Address.Fil"}, 2, "list takes no argument"}),
    byRowName);

TEST_F(BookVerbs, EveryVerbHasItsHelp)
{
    const BatchResult program = runBatch({"--help"});
    // The blanks around each verb match its entry in the list of commands and not the same word
    // inside a sentence.
    for (const char* verb : {"  import ", "  export ", "  list "})
        EXPECT_TRUE(program.out.contains(QString::fromLatin1(verb))) << verb;
    const BatchResult import = runBatch({"import", "--help"});
    EXPECT_EQ(import.exitCode, 0);
    EXPECT_TRUE(import.out.startsWith("Usage: postwain-batch [-C DIR] import [options] FILE...\n"));
    for (const char* option :
         {"--into <BOOK>", "--dry-run", "--columns <MAPPING>", "--charset <NAME>"})
        EXPECT_TRUE(import.out.contains(QString::fromLatin1(option))) << option;
    EXPECT_TRUE(runBatch({"export", "--help"}).out.contains("--vcf <FILE>"));
    EXPECT_TRUE(runBatch({"list", "--help"}).out.contains("--from <BOOK>"));
}

// Run again as an ordinary user, where file modes bind.
class PermissionsBookVerbs : public OrdinaryUserOnly<BookVerbs> {};

TEST_F(PermissionsBookVerbs, BooksAndFoldersThatMayNotBeWrittenAreReported)
{
    // The runs below happen inside this process through errorsOfRunning, which stores the exit
    // status here.
    batch::ExitStatus status{};
    writeBytes("Address.Fil", bookOf({ann}));
    writeText("one.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Bob\r\nADR:;;2 Bread St;Leeds;;;\r\n"
                         "END:VCARD\r\n");

    // Reading is still allowed. The import is refused because the book is opened for reading and
    // writing, and this must happen before any part of it is changed.
    ASSERT_EQ(::chmod("Address.Fil", 0444), 0);
    QString err = errorsOfRunning({"import", "one.vcf"}, &status);
    EXPECT_EQ(status, batch::ExitStatus::Failure);
    EXPECT_TRUE(err.contains("Address.Fil: File access denied: the program opens it for reading "
                             "and writing: make it readable and writable for you; nothing was "
                             "imported"))
        << err.toStdString();
    EXPECT_EQ(readBytes("Address.Fil"), bookOf({ann}));
    // The export reads the same book, so its mode is put back first. Otherwise the book and not
    // the folder could be the cause of the next failure.
    ASSERT_EQ(::chmod("Address.Fil", 0644), 0);

    ASSERT_EQ(::mkdir("out", 0555), 0);
    err = errorsOfRunning({"export", "--vcf", "out/book.vcf"}, &status);
    EXPECT_EQ(status, batch::ExitStatus::Failure);
    EXPECT_TRUE(err.contains("cannot write the file \"out/book.vcf\"")) << err.toStdString();
    // Nothing may be created beside the target either, so a temporary file in the folder would
    // fail this check too.
    EXPECT_TRUE(QDir("out").isEmpty());
}

} // namespace
