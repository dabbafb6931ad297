// SPDX-License-Identifier: GPL-3.0-or-later
// The book file operations, on real files in a scratch working directory.
#include "addressbook/AddrBook.h"

#include "platform/core/Errors.h"
#include "platform/core/FileFaults.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Records.h"
#include "tests/support/RowNames.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace addressbook;
using platform::EInOutError;
using platform::FileStep;

namespace {

using Lines = std::vector<std::string>;
const std::string book = addressBookName;

TAddrRec record(const std::string& first, const std::string& second = "")
{
    TAddrRec r{};
    r.Line1.assign(first);
    r.Line2.assign(second);
    return r;
}

// The records of the books here: first lines "0", "1", ..., and second lines that mark them.
const auto numbered = [](int i) -> std::vector<std::string> {
    return {std::to_string(i), "line two of " + std::to_string(i)};
};

Bytes without(const Bytes& bytes, int index)
{
    Bytes rest = bytes;
    rest.erase(rest.begin() + index * 357, rest.begin() + (index + 1) * 357);
    return rest;
}

Lines numbers(int count, int skip = -1)
{
    Lines lines;
    for (int i = 0; i < count; ++i)
        if (i != skip)
            lines.push_back(std::to_string(i));
    return lines;
}

class BookTest : public testing::Test {
protected:
    ScopedWorkDir dir;
};

TEST_F(BookTest, ExistsOnlyForAFile)
{
    EXPECT_FALSE(Exists(book));
    ASSERT_EQ(::mkdir(book.c_str(), 0777), 0);
    EXPECT_FALSE(Exists(book));
    ::rmdir(book.c_str());
    writeBytes(book, {});
    EXPECT_TRUE(Exists(book));
}

TEST_F(BookTest, FirstAppendCreatesTheBookWithRecordZero)
{
    const TAddrRec r = record("Ann Smith", "Main St 1");
    std::int32_t announced = -1;
    const AppendResult result = AppendRecord(book, r, [&](std::int32_t i) { announced = i; });
    EXPECT_EQ(result.index, 0);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(result.firstLines.strings(), Lines{"Ann Smith"});
    EXPECT_EQ(readBytes(book), bytesOf(r));
}

TEST_F(BookTest, AppendOverwritesStrayBytesAfterTheLastRecord)
{
    Bytes bytes = bookOf(2, numbered);
    Bytes withStray = bytes;
    withStray.insert(withStray.end(), 100, 0xEE);
    writeBytes(book, withStray);
    EXPECT_EQ(RecordCount(book), 2);

    const TAddrRec r = record("new");
    const AppendResult result = AppendRecord(book, r);
    EXPECT_EQ(result.index, 2);
    EXPECT_EQ(result.firstLines.strings(), (Lines{"0", "1", "new"}));
    const Bytes after = readBytes(book);
    ASSERT_EQ(after.size(), 1071u);
    const Bytes appended = bytesOf(r);
    bytes.insert(bytes.end(), appended.begin(), appended.end());
    EXPECT_EQ(after, bytes);
}

TEST_F(BookTest, ReadRecordAtAndPastTheEnd)
{
    writeBytes(book, bookOf(3, numbered));
    EXPECT_EQ(bytesOf(ReadRecord(book, 2)), bytesOf(record("2", "line two of 2")));
    EXPECT_EQ(ioErrorCode([] { ReadRecord(book, 3); }), EInOutError::ReadBeyondEnd);
    EXPECT_EQ(ioErrorCode([] { ReadRecord(book, 100); }), EInOutError::ReadBeyondEnd);
}

TEST_F(BookTest, MissingBookFailsWithFileNotFound)
{
    EXPECT_EQ(ioErrorCode([] { RecordCount(book); }), EInOutError::FileNotFound);
    EXPECT_EQ(ioErrorCode([] { FirstLines(book); }), EInOutError::FileNotFound);
    EXPECT_EQ(ioErrorCode([] { DeleteRecord(book, 0); }), EInOutError::FileNotFound);
}

// A book larger than one transfer of the reads and the copy, so that the records at the
// edges of a transfer are seen.
TEST_F(BookTest, LongBookIsListedAndDeletedAcrossTransfers)
{
    const int count = 9000;
    const Bytes bytes = bookOf(count, numbered);
    writeBytes(book, bytes);
    EXPECT_EQ(FirstLines(book).strings(), numbers(count));
    for (const int index : {4096, 4095, 0, count - 1}) {
        writeBytes(book, bytes);
        EXPECT_EQ(DeleteRecord(book, index).strings(), numbers(count, index)) << index;
        EXPECT_EQ(readBytes(book), without(bytes, index)) << index;
    }
}

// The old records, whole records only, then the new ones; the old book's file is replaced,
// never written in place, and nothing is left beside it. A missing book is created.
TEST_F(BookTest, AppendRecordsReplacesTheBookWithTheOldAndTheNewRecords)
{
    const std::vector<TAddrRec> added{record("new 1", "x"), record("new 2"), record("new 3")};
    const Bytes addedBytes = bookOf(added);
    Bytes withStray = bookOf(1500, numbered); // more than one transfer of the copy
    withStray.insert(withStray.end(), 100, 0xEE);
    const struct {
        const char* name;
        std::optional<Bytes> old;
        int oldCount;
    } cases[] = {
        {"no book yet", std::nullopt, 0},
        {"an empty book", Bytes{}, 0},
        {"a long book with stray bytes after its last record", withStray, 1500},
    };
    for (const auto& c : cases) {
        ::unlink(book.c_str());
        ino_t oldFile = 0;
        if (c.old) {
            writeBytes(book, *c.old);
            struct stat st {};
            ::stat(book.c_str(), &st);
            oldFile = st.st_ino;
        }
        EXPECT_EQ(AppendRecords(book, added), c.oldCount) << c.name;
        Bytes expected = bookOf(c.oldCount, numbered);
        expected.insert(expected.end(), addedBytes.begin(), addedBytes.end());
        EXPECT_EQ(readBytes(book), expected) << c.name;
        struct stat st {};
        ::stat(book.c_str(), &st);
        EXPECT_NE(st.st_ino, oldFile) << c.name << ": the book was written in place";
        EXPECT_FALSE(fileExists(scratchFileName)) << c.name;
        EXPECT_EQ(ReadRecords(book).size(), std::size_t(c.oldCount) + added.size()) << c.name;
    }
}

// The new book is on the disk before it takes the old one's name, and the rename after it.
TEST_F(BookTest, AppendRecordsFlushesTheNewBookBeforeTheRename)
{
    writeBytes(book, bookOf(2, numbered));
    StepFaults probe;
    {
        platform::ScopedFileFaults seam(probe);
        AppendRecords(book, std::vector<TAddrRec>{record("new")});
    }
    const std::vector<FileStep>& s = probe.seen;
    const auto rename = std::find(s.begin(), s.end(), FileStep::Rename);
    ASSERT_NE(rename, s.end());
    EXPECT_EQ(std::count(s.begin(), s.end(), FileStep::Rename), 1);
    EXPECT_NE(std::find(std::find(s.begin(), rename, FileStep::Write), rename, FileStep::Flush),
              rename);
    EXPECT_NE(std::find(rename, s.end(), FileStep::Flush), s.end());
}

TEST_F(BookTest, ReadRecordsGivesEveryWholeRecord)
{
    Bytes bytes = bookOf(3, numbered);
    bytes.insert(bytes.end(), 200, 0xEE);
    writeBytes(book, bytes);
    const std::vector<TAddrRec> records = ReadRecords(book);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(bytesOf(records[2]), bytesOf(record("2", "line two of 2")));
    writeBytes(book, {});
    EXPECT_TRUE(ReadRecords(book).empty());
    ::unlink(book.c_str());
    EXPECT_EQ(ioErrorCode([] { ReadRecords(book); }), EInOutError::FileNotFound);
}

struct DeleteCase {
    const char* name;
    int records;
    int index;
    friend void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }
};

class DeleteRecordCase : public BookTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteRecordCase, RewritesTheBookWithoutTheRecord)
{
    const DeleteCase& c = GetParam();
    const Bytes bytes = bookOf(c.records, numbered);
    writeBytes(book, bytes);
    const Lines remaining = DeleteRecord(book, c.index).strings();
    const bool inBook = c.index < c.records;
    EXPECT_EQ(remaining, numbers(c.records, c.index));
    EXPECT_EQ(readBytes(book), inBook ? without(bytes, c.index) : bytes);
    EXPECT_FALSE(fileExists(scratchFileName));
    EXPECT_EQ(FirstLines(book).strings(), remaining);
}

INSTANTIATE_TEST_SUITE_P(Book, DeleteRecordCase,
                         testing::Values(DeleteCase{"Middle", 5, 2}, DeleteCase{"First", 5, 0},
                                         DeleteCase{"Last", 5, 4}, DeleteCase{"Only", 1, 0},
                                         DeleteCase{"PastTheEnd", 3, 3},
                                         DeleteCase{"FarPastTheEnd", 3, 1000}),
                         byRowName);

TEST_F(BookTest, DeletingTheOnlyRecordLeavesAnEmptyBook)
{
    writeBytes(book, bookOf(1, numbered));
    EXPECT_TRUE(DeleteRecord(book, 0).empty());
    EXPECT_TRUE(Exists(book));
    EXPECT_EQ(RecordCount(book), 0);
    EXPECT_TRUE(FirstLines(book).empty());
    EXPECT_EQ(ioErrorCode([] { ReadRecord(book, 0); }), EInOutError::ReadBeyondEnd);
}

TEST_F(BookTest, DeleteDropsStrayBytesAndOverwritesAnOldScratchFile)
{
    Bytes bytes = bookOf(3, numbered);
    Bytes damaged = bytes;
    damaged.insert(damaged.end(), 50, 0xEE);
    writeBytes(book, damaged);
    writeBytes(scratchFileName, bookOf(7, numbered));
    DeleteRecord(book, 1);
    EXPECT_EQ(readBytes(book), without(bytes, 1));
}

// Records are copied byte for byte, damaged length bytes and unused bytes included.
TEST_F(BookTest, DeleteCopiesRecordsUnchanged)
{
    Bytes bytes = bookOf(3, numbered);
    bytes[357 + 0] = 0xFF;  // record 1: a length byte above 50
    bytes[357 + 40] = 0x41; // and a byte past its length
    writeBytes(book, bytes);
    const Lines remaining = DeleteRecord(book, 0).strings();
    EXPECT_EQ(readBytes(book), without(bytes, 0));
    ASSERT_EQ(remaining.size(), 2u);
    EXPECT_EQ(remaining[0].size(), 50u);
}

// A delete that names the record it expects at the index deletes it only while the book still
// holds it there; otherwise it changes nothing and tells where that record is now.
TEST_F(BookTest, DeleteOfAnExpectedRecord)
{
    const Bytes old = bookOf(5, numbered);
    const struct {
        const char* name;
        std::int32_t index;
        TAddrRec expected;
        bool deleted;
        std::int32_t expectedAt;
    } cases[] = {
        {"the record is still there", 2, record("2", "line two of 2"), true, -1},
        {"it moved down one place", 2, record("3", "line two of 3"), false, 3},
        {"another copy deleted it", 2, record("gone", "line two of gone"), false, -1},
        {"only its second line differs", 2, record("2", "changed"), false, -1},
        {"the index is past the end", 5, record("4", "line two of 4"), false, 4},
    };
    for (const auto& c : cases) {
        writeBytes(book, old);
        const DeleteResult result = DeleteRecord(book, c.index, c.expected);
        EXPECT_EQ(result.deleted, c.deleted) << c.name;
        EXPECT_EQ(readBytes(book), c.deleted ? without(old, c.index) : old) << c.name;
        EXPECT_EQ(result.firstLines.strings(), numbers(5, c.deleted ? c.index : -1)) << c.name;
        EXPECT_EQ(result.expectedAt, c.expectedAt) << c.name;
        EXPECT_FALSE(fileExists(scratchFileName)) << c.name;
    }
}

// The step that fails, and what the book must hold afterwards.
std::string describe(const std::vector<FileStep>& steps, int index)
{
    return std::to_string(index) + " (" + std::string(platform::fileStepName(steps[index])) + ")";
}

// Fails every file step of an append in turn. Until the record is flushed, a failure leaves
// the book's bytes as they were, a partly written record cut off again; after the flush the
// record is stored.
TEST_F(BookTest, AppendFailingAtAnyStepKeepsTheBookOrStoresTheRecord)
{
    const TAddrRec r = record("new");
    for (const bool bookExists : {true, false}) {
        const Bytes old = bookExists ? bookOf(3, numbered) : Bytes{};
        Bytes stored = old;
        const Bytes whole = bytesOf(r);
        stored.insert(stored.end(), whole.begin(), whole.end());
        StepFaults probe;
        {
            if (bookExists)
                writeBytes(book, old);
            else
                ::unlink(book.c_str());
            platform::ScopedFileFaults seam(probe);
            AppendRecord(book, r);
        }
        const auto flush = std::find(probe.seen.begin(), probe.seen.end(), FileStep::Flush);
        ASSERT_NE(flush, probe.seen.end());
        const int flushIndex = int(flush - probe.seen.begin());
        for (int i = 0; i < int(probe.seen.size()); ++i) {
            if (bookExists)
                writeBytes(book, old);
            else
                ::unlink(book.c_str());
            const int descriptors = openDescriptorCount();
            StepFaults faults;
            faults.failStep(i);
            {
                platform::ScopedFileFaults seam(faults);
                EXPECT_NE(ioErrorCode([&] { AppendRecord(book, r); }), 0)
                    << describe(probe.seen, i);
            }
            EXPECT_EQ(openDescriptorCount(), descriptors) << describe(probe.seen, i);
            EXPECT_EQ(readBytes(book), i <= flushIndex ? old : stored) << describe(probe.seen, i);
            // Nothing stays locked: the next append succeeds.
            EXPECT_NO_THROW(AppendRecord(book, r)) << describe(probe.seen, i);
        }
    }
}

// A disk that fills up in the middle of the record: the part written is cut off again
// before the error is raised. Should the cut fail as well, the error raised is still the
// one of the write, and the stray bytes count as no record.
TEST_F(BookTest, FullDiskDuringAnAppendLeavesTheBookAsItWas)
{
    const Bytes old = bookOf(3, numbered);
    for (const bool cutFails : {false, true}) {
        writeBytes(book, old);
        StepFaults faults;
        faults.failOccurrence(FileStep::Write, 0, platform::Fault{0, true});
        if (cutFails)
            faults.failStep(5); // open, size, seek, position, write, then the cut
        {
            platform::ScopedFileFaults seam(faults);
            EXPECT_EQ(ioErrorCode([] { AppendRecord(book, record("new")); }),
                      EInOutError::DiskFull);
        }
        ASSERT_GE(faults.seen.size(), 6u);
        EXPECT_EQ(faults.seen[5], FileStep::Truncate);
        if (cutFails) {
            EXPECT_EQ(readBytes(book).size(), old.size() + 357 / 2);
            EXPECT_EQ(RecordCount(book), 3);
        } else {
            EXPECT_EQ(readBytes(book), old);
        }
    }
}

// The record is on the disk before the append reports success.
TEST_F(BookTest, AppendFlushesTheRecordBeforeReadingBack)
{
    writeBytes(book, bookOf(1, numbered));
    StepFaults probe;
    {
        platform::ScopedFileFaults seam(probe);
        AppendRecord(book, record("new"));
    }
    const auto& s = probe.seen;
    const auto write = std::find(s.begin(), s.end(), FileStep::Write);
    ASSERT_NE(write, s.end());
    EXPECT_NE(std::find(write, s.end(), FileStep::Flush), s.end());
}

// Fails every file step of a delete in turn. The book's name always holds a whole book: the
// old one up to the rename, the new one after it; never nothing.
TEST_F(BookTest, DeleteFailingAtAnyStepLeavesTheOldBookOrTheNew)
{
    const Bytes old = bookOf(4, numbered);
    const Bytes rewritten = without(old, 1);
    StepFaults probe;
    {
        writeBytes(book, old);
        platform::ScopedFileFaults seam(probe);
        DeleteRecord(book, 1);
    }
    const auto rename = std::find(probe.seen.begin(), probe.seen.end(), FileStep::Rename);
    ASSERT_NE(rename, probe.seen.end());
    const int renameIndex = int(rename - probe.seen.begin());

    for (int i = 0; i < int(probe.seen.size()); ++i) {
        writeBytes(book, old);
        const int descriptors = openDescriptorCount();
        StepFaults faults;
        faults.failStep(i);
        {
            platform::ScopedFileFaults seam(faults);
            // After the rename the delete is done; the directory flush does not report.
            EXPECT_EQ(ioErrorCode([] { DeleteRecord(book, 1); }) != 0, i <= renameIndex)
                << describe(probe.seen, i);
        }
        EXPECT_EQ(openDescriptorCount(), descriptors) << describe(probe.seen, i);
        EXPECT_EQ(readBytes(book), i <= renameIndex ? old : rewritten) << describe(probe.seen, i);
        EXPECT_NO_THROW(RecordCount(book)) << describe(probe.seen, i);
    }
}

// A seam that, at the steps it is told of, checks whether another copy of the program could
// take the working directory's lock. Locks on separate opens of the directory exclude each
// other even inside one process, so a fresh open stands in for the other copy.
class LockProbe : public platform::FileFaults {
public:
    std::optional<platform::Fault> before(FileStep step) override
    {
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (free)
            unlockedSteps.push_back(step);
        return std::nullopt;
    }
    std::vector<FileStep> unlockedSteps;
};

TEST_F(BookTest, DeleteAndAppendsHoldTheLockThroughout)
{
    writeBytes(book, bookOf(3, numbered));
    LockProbe probe;
    {
        platform::ScopedFileFaults seam(probe);
        DeleteRecord(book, 1);
        AppendRecord(book, record("new"));
        AppendRecords(book, std::vector<TAddrRec>{record("more"), record("and more")});
        ::unlink(book.c_str());
        AppendRecord(book, record("first"));
        ::unlink(book.c_str());
        AppendRecords(book, std::vector<TAddrRec>{record("first of many")});
    }
    EXPECT_TRUE(probe.unlockedSteps.empty())
        << "unlocked at " << platform::fileStepName(probe.unlockedSteps.front());
}

TEST_F(BookTest, AnotherCopyHoldingTheDirectoryStopsAChangeBeforeItStarts)
{
    const Bytes old = bookOf(3, numbered);
    writeBytes(book, old);
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(ioErrorCode([] { DeleteRecord(book, 1); }), EInOutError::SharingViolation);
    EXPECT_EQ(ioErrorCode([] { AppendRecord(book, record("x")); }), EInOutError::SharingViolation);
    EXPECT_EQ(ioErrorCode([] { AppendRecords(book, std::vector<TAddrRec>{record("x")}); }),
              EInOutError::SharingViolation);
    ::close(fd);
    EXPECT_EQ(readBytes(book), old);
    EXPECT_FALSE(fileExists(scratchFileName));
}

// File modes bind only an ordinary user; these run again as one.
class PermissionsBook : public OrdinaryUserOnly<BookTest> {};

TEST_F(PermissionsBook, ReadOnlyBookRefusesAppendAndDelete)
{
    const Bytes old = bookOf(2, numbered);
    writeBytes(book, old);
    ::chmod(book.c_str(), 0444);
    EXPECT_EQ(ioErrorCode([] { AppendRecord(book, record("x")); }), EInOutError::AccessDenied);
    EXPECT_EQ(ioErrorCode([] { DeleteRecord(book, 0); }), EInOutError::AccessDenied);
    EXPECT_EQ(ioErrorCode([] { AppendRecords(book, std::vector<TAddrRec>{record("x")}); }),
              EInOutError::AccessDenied);
    // Reading opens the book for writing as well.
    EXPECT_EQ(ioErrorCode([] { FirstLines(book); }), EInOutError::AccessDenied);
    EXPECT_EQ(readBytes(book), old);
}

TEST_F(PermissionsBook, ReadOnlyDirectoryRefusesTheScratchFile)
{
    const Bytes old = bookOf(2, numbered);
    writeBytes(book, old);
    ::chmod(".", 0555);
    EXPECT_EQ(ioErrorCode([] { DeleteRecord(book, 0); }), EInOutError::AccessDenied);
    EXPECT_EQ(ioErrorCode([] { AppendRecords(book, std::vector<TAddrRec>{record("x")}); }),
              EInOutError::AccessDenied);
    EXPECT_EQ(readBytes(book), old);
    EXPECT_EQ(FirstLines(book).strings(), numbers(2));
}

} // namespace
