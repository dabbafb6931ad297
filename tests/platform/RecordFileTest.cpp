// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/RecordFile.h"
#include "platform/core/Cp1252.h"
#include "platform/core/Errors.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::EInOutError;
using platform::FileStep;
using platform::RecordFile;

namespace {

// Gives n consecutive values, so that bytes(4, 20) is 20, 21, 22, 23. Different starts make
// records that cannot be mistaken for each other. Past 255 the values begin again at 0.
std::vector<unsigned char> bytes(std::size_t n, unsigned char first = 1)
{
    std::vector<unsigned char> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(first + i);
    return v;
}

} // namespace

// A code without a text of its own falls back to its number, as 32 and 13 do.
TEST(IoErrorMessages, CodesOfTheRunTimeAndNumberedOthers)
{
    const std::pair<int, const char*> table[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {32, "I/O error 32"},
        {13, "I/O error 13"},
    };
    for (const auto& [code, message] : table)
        EXPECT_EQ(EInOutError(code).message(), message) << code;
}

// Several system errors share one code, and one without a mapping keeps its own number. EIO
// therefore has the same code as a denied access, 5, and only the message tells them apart, which
// is why both are checked.
TEST(IoErrorMessages, SystemErrorsMapOntoTheRunTimeCodes)
{
    const std::tuple<int, int, const char*> table[] = {
        {EACCES, 5, "File access denied"},
        {EPERM, 5, "File access denied"},
        {EROFS, 5, "File access denied"},
        {EISDIR, 5, "File access denied"},
        {ENOENT, 2, "File not found"},
        {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},
        {ENOSPC, 101, "Disk full"},
        {EWOULDBLOCK, 32, "I/O error 32"},
        {ENAMETOOLONG, 3, "Invalid filename"},
        // EIO is 5 on Linux, and must not read as "File access denied".
        {EIO, EIO, "I/O error 5"},
        {ELOOP, ELOOP, "I/O error 40"},
    };
    for (const auto& [error, code, message] : table) {
        const EInOutError e = EInOutError::fromErrno(error);
        EXPECT_EQ(e.code(), code) << error;
        EXPECT_EQ(e.message(), message) << error;
    }
}

TEST(ConversionErrors, Messages)
{
    // The message quotes the text exactly as it was given, here with its trailing comma.
    EXPECT_EQ(platform::EConvertError::invalidFloat("9.5,").message(),
              "'9.5,' is not a valid floating point value");
    EXPECT_EQ(platform::EOverflow().message(), "Floating point overflow");
}

// GoogleTest builds a new fixture for each test, so each gets its own working directory. The tests
// use bare relative names and reuse "Data.Fil" freely because of that.
class RecordFileTest : public ::testing::Test {
protected:
    ScopedWorkDir dir;
};

TEST_F(RecordFileTest, ExistsIsTrueForFilesOnly)
{
    EXPECT_FALSE(RecordFile::exists("Data.Fil"));
    std::filesystem::create_directory("Data.Fil");
    EXPECT_FALSE(RecordFile::exists("Data.Fil"));
    // "Data.Fil" is a directory by now, so the file needs another name.
    writeBytes("Other.Fil", {});
    EXPECT_TRUE(RecordFile::exists("Other.Fil"));
}

TEST_F(RecordFileTest, WritesReadsAndCountsWholeRecords)
{
    RecordFile file("Data.Fil", 4);
    file.rewrite();
    const auto a = bytes(4, 10), b = bytes(4, 20);
    file.write(a.data());
    file.write(b.data());
    // Positions count records, not bytes: two records of 4 bytes give 2, not 8.
    EXPECT_EQ(file.position(), 2);
    // Closes the file before its bytes are read and replaced by name; the same object is opened
    // again with reset below.
    file.close();

    auto raw = readBytes("Data.Fil");
    raw.push_back(0xEE); // a partial record does not count
    writeBytes("Data.Fil", raw);

    file.reset();
    // The file now has 9 bytes, and 9 / 4 leaves 2 whole records.
    EXPECT_EQ(file.size(), 2);
    std::vector<unsigned char> got(4);
    file.seek(1);
    file.read(got.data());
    EXPECT_EQ(got, b);
    file.seek(0);
    std::vector<unsigned char> both(8);
    file.readMany(both.data(), 2);
    // Only the second half is compared: bytes 4 to 7 of the buffer are record 1, which shows that
    // readMany went on past the first record.
    EXPECT_EQ(std::vector<unsigned char>(both.begin() + 4, both.end()), b);
    file.close();
}

TEST_F(RecordFileTest, ShortReadFailsAndKeepsTheBytesItGot)
{
    writeBytes("Data.Fil", {1, 2, 3});
    RecordFile file("Data.Fil", 5);
    file.reset();
    // The filler 0xAA shows which bytes the read touched: the three in the file are delivered, the
    // last two keep the filler although the call fails.
    std::vector<unsigned char> got(5, 0xAA);
    std::string message;
    EXPECT_EQ(ioErrorCode([&] { file.read(got.data()); }, &message), 100);
    EXPECT_EQ(message, "Read beyond end of file");
    EXPECT_EQ(got, (std::vector<unsigned char>{1, 2, 3, 0xAA, 0xAA}));

    file.seek(7); // past the end is allowed; the read then fails
    EXPECT_EQ(ioErrorCode([&] { file.read(got.data()); }), 100);
}

// A failed open leaves the object closed. A directory is refused with code 5 both for opening and
// for making anew, where a missing file gives 2.
TEST_F(RecordFileTest, MissingFileAndDirectory)
{
    RecordFile missing("Missing.Fil", 4);
    EXPECT_EQ(ioErrorCode([&] { missing.reset(); }), 2);
    EXPECT_FALSE(missing.isOpen());

    std::filesystem::create_directory("Dir.Fil");
    RecordFile dirFile("Dir.Fil", 4);
    EXPECT_EQ(ioErrorCode([&] { dirFile.reset(); }), 5);
    EXPECT_EQ(ioErrorCode([&] { dirFile.rewrite(); }), 5);
}

// Whatever stands under a name that is made anew: a file or a link is removed, never opened
// or written through; a directory or a special file is refused and left as it is.
TEST_F(RecordFileTest, RewriteMakesTheNameAnew)
{
    namespace fs = std::filesystem;
    // Each row lays something under the name through a lambda without captures, which converts to
    // a plain function pointer. An empty error text means that rewrite must succeed.
    const struct {
        const char* what;
        void (*lay)();
        const char* error;
    } cases[] = {
        {"nothing", [] {}, ""},
        {"an old file",
         [] {
             writeBytes("XXX.XXX", {9, 9, 9});
         },
         ""},
        {"a hard link to another file", [] { fs::create_hard_link("Other.Fil", "XXX.XXX"); }, ""},
        {"a link to another file", [] { fs::create_symlink("Other.Fil", "XXX.XXX"); }, ""},
        {"a link that leads nowhere", [] { fs::create_symlink("Missing.Fil", "XXX.XXX"); }, ""},
        {"a link to a device", [] { fs::create_symlink("/dev/null", "XXX.XXX"); }, ""},
        {"a directory", [] { fs::create_directory("XXX.XXX"); }, "File access denied"},
        {"a named pipe", [] { ::mkfifo("XXX.XXX", 0600); },
         "\"XXX.XXX\" is a named pipe, not a regular file"},
        {"a socket", [] { makeSocket("XXX.XXX"); }, "\"XXX.XXX\" is a socket, not a regular file"},
    };
    for (const auto& c : cases) {
        // The row before may have left a file, a directory, a pipe or a socket here. For a link,
        // remove_all takes away the link and not what it leads to.
        fs::remove_all("XXX.XXX");
        writeBytes("Other.Fil", {1, 2, 3, 4});
        c.lay();
        // symlink_status describes the link itself, so a link is not mistaken for its target.
        const fs::file_type laid = fs::symlink_status("XXX.XXX").type();
        RecordFile file("XXX.XXX", 4);
        std::string message;
        // Both sides are reduced to whether there is an error, since the table holds texts and no
        // codes; the next check compares the text.
        EXPECT_EQ(ioErrorCode([&] { file.rewrite(); }, &message) != 0, *c.error != 0) << c.what;
        EXPECT_EQ(message, c.error) << c.what;
        if (*c.error == 0) {
            file.write(bytes(4, 7).data());
            file.close();
            struct stat st {};
            ASSERT_EQ(::lstat("XXX.XXX", &st), 0) << c.what;
            // lstat does not follow links, so a link still in place would fail S_ISREG. A link
            // count of 1 shows that the name no longer shares its file with "Other.Fil".
            EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << c.what;
            EXPECT_EQ(readBytes("XXX.XXX"), bytes(4, 7)) << c.what;
        } else {
            EXPECT_EQ(fs::symlink_status("XXX.XXX").type(), laid) << c.what;
        }
        // Shows that nothing was written through the hard link or the symbolic link.
        EXPECT_EQ(readBytes("Other.Fil"), (std::vector<unsigned char>{1, 2, 3, 4})) << c.what;
        // Creating a file through the link that leads nowhere would have made its target,
        // "Missing.Fil".
        EXPECT_FALSE(fileExists("Missing.Fil")) << c.what;
    }
}

// A named pipe, a device or a socket, under the name or at the end of its link, is refused
// before it is opened: opening a pipe could wait for a writer, opening a device act on it.
TEST_F(RecordFileTest, SpecialFilesAreNeverOpened)
{
    const struct {
        const char* what;
        void (*lay)();
        const char* message;
    } cases[] = {
        {"a named pipe", [] { ::mkfifo("Data.Fil", 0600); },
         "\"Data.Fil\" is a named pipe, not a regular file"},
        {"a link to a device", [] { std::filesystem::create_symlink("/dev/zero", "Data.Fil"); },
         "\"Data.Fil\" is a device, not a regular file"},
        {"a socket", [] { makeSocket("Data.Fil"); },
         "\"Data.Fil\" is a socket, not a regular file"},
    };
    // Taken before the first row, so a descriptor left open by any refused attempt shows up in the
    // count after it.
    const int descriptors = openDescriptorCount();
    for (const auto& c : cases) {
        std::filesystem::remove("Data.Fil");
        c.lay();
        // exists is false for a directory but true for these, so it does not promise that the name
        // can be opened.
        EXPECT_TRUE(RecordFile::exists("Data.Fil")) << c.what;
        RecordFile file("Data.Fil", 4);
        // Runs both ways of opening through member function pointers on the same object, which
        // must remain usable and closed after the first refusal.
        for (const auto& open : {&RecordFile::reset, &RecordFile::create}) {
            std::string message;
            // The code is the same as for missing permissions; only the message says what kind of
            // file stands there. For the link it names "Data.Fil", not the device behind it.
            EXPECT_EQ(ioErrorCode([&] { (file.*open)(); }, &message), EInOutError::AccessDenied)
                << c.what;
            EXPECT_EQ(message, c.message) << c.what;
            EXPECT_FALSE(file.isOpen()) << c.what;
        }
        EXPECT_EQ(openDescriptorCount(), descriptors) << c.what;
    }
}

// Sizes and positions are 64-bit: a file of more records than a 32-bit number can count.
TEST_F(RecordFileTest, RecordsPastThirtyTwoBits)
{
    // This is 4294967299 records, or 17179869196 bytes. A count cut to 32 bits would come out as
    // 3, so the check of the size would notice it.
    const std::int64_t records = (std::int64_t(1) << 32) + 3;
    {
        RecordFile file("Big.Fil", 4);
        file.rewrite();
        // Here truncate lengthens an empty file. On file systems with sparse files this takes
        // almost no disk space; elsewhere it would need about 16 GiB.
        file.truncate(records);
        file.close();
    }
    RecordFile file("Big.Fil", 4);
    file.reset();
    EXPECT_EQ(file.size(), records);
    file.seek(records - 1);
    EXPECT_EQ(file.position(), records - 1);
    file.write(bytes(4).data());
    // The write moved the position on by one record, so the file has to go back before it can read
    // the same record.
    file.seek(records - 1);
    std::vector<unsigned char> got(4);
    file.read(got.data());
    EXPECT_EQ(got, bytes(4));
    // Shortens the file while the position is still far beyond the new end; the size must be right
    // all the same.
    file.truncate(2);
    EXPECT_EQ(file.size(), 2);
    file.close();
}

TEST_F(RecordFileTest, EraseAndRename)
{
    writeBytes("A.Fil", {1});
    RecordFile::rename("A.Fil", "B.Fil");
    EXPECT_FALSE(fileExists("A.Fil"));
    EXPECT_TRUE(fileExists("B.Fil"));
    RecordFile::erase("B.Fil");
    EXPECT_FALSE(fileExists("B.Fil"));
    // Both calls meet a name that is gone, and report it with the same code as opening a missing
    // file does.
    EXPECT_EQ(ioErrorCode([] { RecordFile::erase("B.Fil"); }), 2);
    EXPECT_EQ(ioErrorCode([] { RecordFile::rename("B.Fil", "C.Fil"); }), 2);
}

// Each row makes one step of the same sequence fail and expects the matching code. A fault with an
// error number is mapped as above, so EACCES gives 5 and ENOSPC 101. The rows with {0, true} carry
// no error number, and their code depends on the step: 100 for a read, 101 for a write.
TEST_F(RecordFileTest, InjectedFaultsGiveTheirCodesAndLeaveNothingOpen)
{
    writeBytes("Data.Fil", bytes(8));
    const int before = openDescriptorCount();
    const std::tuple<FileStep, platform::Fault, int> table[] = {
        {FileStep::Open, {EACCES, false}, 5}, {FileStep::Read, {0, true}, 100},
        {FileStep::Write, {0, true}, 101},    {FileStep::Write, {ENOSPC, false}, 101},
        {FileStep::Size, {EIO, false}, EIO},  {FileStep::Seek, {EIO, false}, EIO},
        {FileStep::Flush, {EIO, false}, EIO}, {FileStep::Close, {EIO, false}, EIO},
    };
    for (const auto& [step, fault, code] : table) {
        StepFaults faults;
        faults.failOccurrence(step, 0, fault);
        // Installed inside the loop, so one row's fault ends with the row and does not reach the
        // next.
        platform::ScopedFileFaults seam(faults);
        const int got = ioErrorCode([] {
            // The file lives inside the lambda, so it is destroyed before the descriptors are
            // counted, also when an error leaves the sequence halfway.
            RecordFile file("Data.Fil", 4);
            std::vector<unsigned char> record(4);
            file.reset();
            // The result is not needed; the call is there so that the Size step takes place.
            file.size();
            file.seek(0);
            file.read(record.data());
            // Writes the first record over the second, so the file keeps its 8 bytes and the next
            // row starts from the same size.
            file.write(record.data());
            file.flush();
            file.close();
        });
        EXPECT_EQ(got, code) << platform::fileStepName(step);
        EXPECT_EQ(openDescriptorCount(), before) << platform::fileStepName(step);
    }
}

namespace {

// The code of the I/O error that a second copy of the program, a forked child, meets when it
// opens `name` and closes it again; 0 when it meets none.
int secondCopyOpens(const char* name)
{
    // A real second process is needed, because the lock does not stop the process that holds it.
    // The child opens the file through a RecordFile of its own.
    const pid_t child = ::fork();
    if (child == 0) {
        RecordFile other(name, 4);
        // The code travels back as the exit status, which carries only 0 to 255; 32 fits. _exit
        // skips the exit handlers and the flushing of buffers copied from the parent, which would
        // otherwise run or be printed twice.
        _exit(ioErrorCode([&] {
            other.reset();
            other.close();
        }));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which matches neither 0 nor 32 and so fails the check
    // that called.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST_F(RecordFileTest, ASecondCopyOfTheProgramGetsASharingViolation)
{
    writeBytes("Data.Fil", bytes(4));
    RecordFile held("Data.Fil", 4);
    held.reset();
    // 32 is the code that EWOULDBLOCK is mapped to.
    EXPECT_EQ(secondCopyOpens("Data.Fil"), 32);

    // Other programs may still read the file.
    EXPECT_EQ(readBytes("Data.Fil").size(), 4u);
    held.close();
    // The same call succeeds after the close, so the refusal above came from the lock and not from
    // the file.
    EXPECT_EQ(secondCopyOpens("Data.Fil"), 0);
}

// The sharing lock belongs to the copy of the program, not to one file: a copy with one file
// open opens another without meeting its own lock (as a delete does with the book and the
// scratch file), and holds the lock until it has closed the last of them.
TEST_F(RecordFileTest, ACopyOpensASecondFileWithoutMeetingItsOwnLock)
{
    writeBytes("A.Fil", bytes(4));
    writeBytes("B.Fil", bytes(4, 20));
    RecordFile a("A.Fil", 4), b("B.Fil", 4);
    a.reset();
    // Opened while the first file is still held; 0 means that no error was raised.
    EXPECT_EQ(ioErrorCode([&] { b.reset(); }), 0);
    std::vector<unsigned char> got(4);
    b.read(got.data());
    EXPECT_EQ(got, bytes(4, 20));

    a.close();
    // "A.Fil" itself is closed by now, yet another process is still refused, because "B.Fil"
    // remains open in this one.
    EXPECT_EQ(secondCopyOpens("A.Fil"), 32) << "the lock went with the first file closed";
    b.close();
    EXPECT_EQ(secondCopyOpens("A.Fil"), 0) << "the lock stayed after the last file closed";
}

using PermissionsRecordFile = OrdinaryUserOnly<>;

// Root may write to a file whatever its permission bits say, so the refusal can only be seen as an
// ordinary user.
TEST_F(PermissionsRecordFile, ReadOnlyFileIsAccessDenied)
{
    // This fixture is not RecordFileTest, so the test makes its own working directory.
    ScopedWorkDir dir;
    writeBytes("Data.Fil", bytes(4));
    ::chmod("Data.Fil", 0444);
    RecordFile file("Data.Fil", 4);
    std::string message;
    // The file can be read but not written, and reset still fails: it opens for both.
    EXPECT_EQ(ioErrorCode([&] { file.reset(); }, &message), 5);
    EXPECT_EQ(message, "File access denied");
    EXPECT_EQ(ioErrorCode([&] { file.create(); }), 5);
    // The refused create has not emptied the file either.
    EXPECT_EQ(readBytes("Data.Fil").size(), 4u);
}

TEST(Cp1252, RoundTripsAccentedLettersAndMarksTheRest)
{
    // The literal is split after \x80 because a hex escape takes in all hex digits that follow,
    // and the "5" would become part of it.
    EXPECT_EQ(platform::encodeCp1252(u"Müller €5 – Œuvre"), std::string("M\xFCller \x80"
                                                                        "5 \x96 \x8Cuvre"));
    EXPECT_EQ(platform::decodeCp1252("M\xFCller \x80"
                                     "5 \x96 \x8Cuvre"),
              u"Müller €5 – Œuvre");
    // The last character takes two UTF-16 units, yet gives one "?": the marks count characters,
    // not units.
    EXPECT_EQ(platform::encodeCp1252(u"Ж字😀"), "???");
    // Goes through all 256 byte values, including the five that Windows-1252 leaves unassigned, so
    // any byte of a book survives decoding and encoding.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, char(b));
        EXPECT_EQ(platform::encodeCp1252(platform::decodeCp1252(one)), one) << b;
    }
}
