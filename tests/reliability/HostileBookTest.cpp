// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile address books: length bytes above the capacity, records cut short, a
// directory or a link in place of a file. Each gives the book's ordinary behaviour or a
// clear error, never a read past a field or a change to a file that is not ours.
#include "addressbook/AddrBook.h"
#include "platform/core/Errors.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using addressbook::TAddrRec;

namespace {

const char* const book = addressbook::addressBookName;

class HostileBook : public ::testing::Test {
protected:
    ScopedWorkDir dir;
};

} // namespace

// A length byte above 50 reads as the whole slot and no further: the next slot's length
// byte and characters never join the line.
TEST_F(HostileBook, LengthBytesAboveTheCapacity)
{
    Bytes damaged = recordBytes({std::string(50, 'A'), std::string(50, 'B')});
    damaged[0] = 255;
    damaged[51] = 51;
    damaged[306] = 200; // Line7, the last slot of the record
    writeBytes(book, join({damaged, recordBytes({"Next"})}));

    EXPECT_EQ(addressbook::FirstLines(book).strings(),
              (std::vector<std::string>{std::string(50, 'A'), "Next"}));
    const auto lines = addressbook::RecordToLines(addressbook::ReadRecord(book, 0));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(50, 'A'));
    EXPECT_EQ(lines[1], std::string(50, 'B'));
    EXPECT_EQ(lines[2], std::string(50, '\0'));
}

// Bytes after the last whole record are not a record: they are not listed or read, an
// append writes over them and a delete drops them.
TEST_F(HostileBook, ARecordCutShort)
{
    const Bytes ann = recordBytes({"Ann"}), bob = recordBytes({"Bob"});
    const Bytes cut(bob.begin(), bob.begin() + 100);
    writeBytes(book, join({ann, cut}));

    EXPECT_EQ(addressbook::RecordCount(book), 1);
    EXPECT_EQ(addressbook::FirstLines(book).strings(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(errorOf([] { addressbook::ReadRecord(book, 1); }), "Read beyond end of file");

    EXPECT_EQ(addressbook::DeleteRecord(book, 5).strings(), std::vector<std::string>{"Ann"});
    EXPECT_EQ(readBytes(book), ann);

    writeBytes(book, join({ann, cut}));
    TAddrRec cy{};
    cy.Line1.assign("Cy");
    EXPECT_EQ(addressbook::AppendRecord(book, cy).index, 1);
    EXPECT_EQ(readBytes(book), join({ann, recordBytes({"Cy"})}));

    writeBytes(book, cut);
    EXPECT_EQ(addressbook::FirstLines(book).strings(), std::vector<std::string>{});
    EXPECT_EQ(errorOf([] { addressbook::ReadRecord(book, 0); }), "Read beyond end of file");
}

// A directory of the book's name is no book; saving into it is refused and it stays.
TEST_F(HostileBook, ABookThatIsADirectory)
{
    fs::create_directory(book);
    EXPECT_FALSE(addressbook::Exists(book));
    TAddrRec record{};
    record.Line1.assign("Ann");
    EXPECT_EQ(errorOf([&] { addressbook::AppendRecord(book, record); }), "File access denied");
    EXPECT_EQ(errorOf([] { addressbook::DeleteRecord(book, 0); }), "File access denied");
    EXPECT_EQ(errorOf([&] {
                  addressbook::AppendRecords(book, {&record, 1});
              }),
              "File access denied");
    EXPECT_TRUE(fs::is_directory(book));
    EXPECT_FALSE(fileExists(addressbook::scratchFileName));
}

// A scratch file left under its name by an earlier run, as another name of a file that is
// not ours or of the book itself, or as a link: the delete removes the name and makes it
// anew, so nothing is written through it. A directory or a special file of that name is
// refused and stays.
TEST_F(HostileBook, StaleScratchNames)
{
    const Bytes ann = recordBytes({"Ann"}), bob = recordBytes({"Bob"}), cy = recordBytes({"Cy"});
    const Bytes other = {7, 7, 7};
    const struct {
        const char* what;
        void (*lay)();
        const char* error;
    } cases[] = {
        {"a file",
         [] {
             writeBytes(addressbook::scratchFileName, {1, 2});
         },
         ""},
        {"a hard link to the book",
         [] { fs::create_hard_link(book, addressbook::scratchFileName); }, ""},
        {"a hard link to another file",
         [] { fs::create_hard_link("Other.Fil", addressbook::scratchFileName); }, ""},
        {"a link to the book", [] { fs::create_symlink(book, addressbook::scratchFileName); }, ""},
        {"a link to another file",
         [] { fs::create_symlink("Other.Fil", addressbook::scratchFileName); }, ""},
        {"a link that leads nowhere",
         [] { fs::create_symlink("Missing.Fil", addressbook::scratchFileName); }, ""},
        {"a directory", [] { fs::create_directory(addressbook::scratchFileName); },
         "File access denied"},
        {"a named pipe", [] { ::mkfifo(addressbook::scratchFileName, 0600); },
         "\"XXX.XXX\" is a named pipe, not a regular file"},
    };
    for (const auto& c : cases) {
        fs::remove_all(addressbook::scratchFileName);
        writeBytes(book, join({ann, bob, cy}));
        writeBytes("Other.Fil", other);
        c.lay();
        const fs::file_type laid = fs::symlink_status(addressbook::scratchFileName).type();
        EXPECT_EQ(errorOf([] { addressbook::DeleteRecord(book, 1); }), c.error) << c.what;
        EXPECT_EQ(readBytes(book), *c.error ? join({ann, bob, cy}) : join({ann, cy})) << c.what;
        EXPECT_EQ(fs::hard_link_count(book), 1u) << c.what;
        EXPECT_EQ(readBytes("Other.Fil"), other) << c.what;
        EXPECT_FALSE(fileExists("Missing.Fil")) << c.what;
        if (*c.error) {
            EXPECT_EQ(fs::symlink_status(addressbook::scratchFileName).type(), laid) << c.what;
        } else {
            EXPECT_FALSE(fileExists(addressbook::scratchFileName)) << c.what;
        }
    }
    if (!HasFailure())
        std::cout << "stale names: Del Addr with XXX.XXX left as a file, a hard link to the book "
                     "or to another file, or a symbolic link to either or to nothing: "
                     "deleted, no other file changed; a directory and a named pipe there "
                     "refused and left as they were\n";
}

// A book that is a named pipe, a device or a socket is refused by every operation, before it
// is opened, and stays as it is.
TEST_F(HostileBook, SpecialFilesAsTheBook)
{
    TAddrRec record{};
    record.Line1.assign("Ann");
    const struct {
        const char* what;
        void (*lay)();
        fs::file_type type;
        const char* kind;
    } cases[] = {
        {"a named pipe", [] { ::mkfifo(book, 0600); }, fs::file_type::fifo, "a named pipe"},
        {"a link to a device", [] { fs::create_symlink("/dev/null", book); },
         fs::file_type::symlink, "a device"},
        {"a socket", [] { makeSocket(book); }, fs::file_type::socket, "a socket"},
    };
    for (const auto& c : cases) {
        fs::remove(book);
        c.lay();
        const std::string message =
            std::string("\"Address.Fil\" is ") + c.kind + ", not a regular file";
        EXPECT_TRUE(addressbook::Exists(book)) << c.what;
        EXPECT_EQ(errorOf([] { addressbook::RecordCount(book); }), message) << c.what;
        EXPECT_EQ(errorOf([] { addressbook::FirstLines(book); }), message) << c.what;
        EXPECT_EQ(errorOf([] { addressbook::ReadRecord(book, 0); }), message) << c.what;
        EXPECT_EQ(errorOf([&] { addressbook::AppendRecord(book, record); }), message) << c.what;
        EXPECT_EQ(errorOf([] { addressbook::DeleteRecord(book, 0); }), message) << c.what;
        EXPECT_EQ(errorOf([&] {
                      addressbook::AppendRecords(book, {&record, 1});
                  }),
                  message)
            << c.what;
        EXPECT_EQ(errorOf([] { addressbook::ReadRecords(book); }), message) << c.what;
        EXPECT_EQ(fs::symlink_status(book).type(), c.type) << c.what;
        EXPECT_FALSE(fileExists(addressbook::scratchFileName)) << c.what;
    }
    if (!HasFailure())
        std::cout << "special files: a book that is a named pipe, a link to a device or a "
                     "socket refused by all 7 book operations before it was opened\n";
}

// The book as a symbolic link into another folder: every operation reads and writes the
// file it leads to; a delete replaces that file beside itself, keeping its mode, and the
// link stays.
TEST_F(HostileBook, TheBookALinkIntoAnotherFolder)
{
    const Bytes ann = recordBytes({"Ann"}), bob = recordBytes({"Bob"}), cy = recordBytes({"Cy"});
    fs::create_directories("synced/books");
    writeBytes("synced/books/Mine.Fil", join({ann, bob}));
    ::chmod("synced/books/Mine.Fil", 0640);
    fs::create_symlink("books/Mine.Fil", "synced/Link.Fil"); // relative to its own folder
    fs::create_symlink("synced/Link.Fil", book);             // a link to a link

    EXPECT_EQ(addressbook::FirstLines(book).strings(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(addressbook::ReadRecord(book, 1).Line1.text(), "Bob");
    TAddrRec record{};
    record.Line1.assign("Cy");
    EXPECT_EQ(addressbook::AppendRecord(book, record).index, 2);
    EXPECT_EQ(addressbook::DeleteRecord(book, 0).strings(),
              (std::vector<std::string>{"Bob", "Cy"}));
    TAddrRec bobRecord{};
    bobRecord.Line1.assign("Bob");
    EXPECT_TRUE(addressbook::DeleteRecord(book, 0, bobRecord).deleted);
    TAddrRec dee{};
    dee.Line1.assign("Dee");
    EXPECT_EQ(addressbook::AppendRecords(book, {&dee, 1}), 1);

    EXPECT_EQ(readBytes("synced/books/Mine.Fil"), join({cy, recordBytes({"Dee"})}));
    EXPECT_EQ(fs::read_symlink(book), "synced/Link.Fil");
    EXPECT_EQ(fs::read_symlink("synced/Link.Fil"), "books/Mine.Fil");
    EXPECT_EQ(fs::status("synced/books/Mine.Fil").permissions() & fs::perms::all, fs::perms(0640));
    // Nothing left beside the book or in the working directory.
    std::vector<std::string> names;
    for (const auto& folder : {".", "synced", "synced/books"})
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().lexically_normal().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Address.Fil", "synced", "synced/Link.Fil",
                                               "synced/books", "synced/books/Mine.Fil"}));
    if (!HasFailure())
        std::cout
            << "links: a book behind two symbolic links in another folder listed, read, "
               "appended to, deleted from twice and imported into; both links stayed, the book was "
               "replaced beside itself with its mode 0640, nothing was left beside it\n";
}

namespace {

// A sparse book of that many records, the first one Ann's: it takes no room on the disk.
void writeSparseBook(std::int64_t records)
{
    writeBytes(book, recordBytes({"Ann"}));
    ASSERT_EQ(::truncate(book, off_t(records * std::int64_t(sizeof(TAddrRec)))), 0);
}

} // namespace

// Books of more records than a record number can reach, or than the pages could list, are
// refused by every operation with a message of the program's own, never written into or cut
// short. One of exactly the largest size is still read, but not added to.
TEST_F(HostileBook, HugeBooksAreRefusedAndLeftAsTheyAre)
{
    const std::string tooLarge = "The address book \"Address.Fil\" is too large";
    TAddrRec record{};
    record.Line1.assign("Dee");
    const struct {
        const char* what;
        std::int64_t records;
    } cases[] = {
        {"1.5 TB, past 2^32 records", std::int64_t(1500) * 1000 * 1000 * 1000 / 357},
        {"800 GB", std::int64_t(800) * 1000 * 1000 * 1000 / 357},
        {"2^31 + 1 records", (std::int64_t(1) << 31) + 1},
        {"one record past the largest book", addressbook::maxBookRecords + 1},
    };
    double slowest = 0;
    for (const auto& c : cases) {
        writeSparseBook(c.records);
        const auto size = fs::file_size(book);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(errorOf([] { addressbook::RecordCount(book); }), tooLarge) << c.what;
        EXPECT_EQ(errorOf([] { addressbook::FirstLines(book); }), tooLarge) << c.what;
        EXPECT_EQ(errorOf([] { addressbook::ReadRecord(book, 3); }), tooLarge) << c.what;
        EXPECT_EQ(errorOf([&] { addressbook::AppendRecord(book, record); }), tooLarge) << c.what;
        EXPECT_EQ(errorOf([] { addressbook::DeleteRecord(book, 3); }), tooLarge) << c.what;
        EXPECT_EQ(errorOf([&] { addressbook::DeleteRecord(book, 0, record); }), tooLarge) << c.what;
        EXPECT_EQ(errorOf([&] {
                      addressbook::AppendRecords(book, {&record, 1});
                  }),
                  tooLarge)
            << c.what;
        EXPECT_EQ(errorOf([] { addressbook::ReadRecords(book); }), tooLarge) << c.what;
        slowest = std::max(
            slowest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        EXPECT_EQ(fs::file_size(book), size) << c.what;
        std::ifstream in(book, std::ios::binary);
        Bytes first(sizeof(TAddrRec));
        in.read(reinterpret_cast<char*>(first.data()), std::streamsize(first.size()));
        EXPECT_EQ(first, recordBytes({"Ann"})) << c.what;
        EXPECT_FALSE(fileExists(addressbook::scratchFileName)) << c.what;
        fs::remove(book);
    }

    writeSparseBook(addressbook::maxBookRecords);
    EXPECT_EQ(addressbook::RecordCount(book), addressbook::maxBookRecords);
    EXPECT_EQ(addressbook::ReadRecord(book, 0).Line1.text(), "Ann");
    EXPECT_EQ(errorOf([&] { addressbook::AppendRecord(book, record); }), tooLarge);
    EXPECT_EQ(errorOf([&] {
                  addressbook::AppendRecords(book, {&record, 1});
              }),
              "The address book \"Address.Fil\" has no room for 1 more record: a book holds at "
              "most 4194304");
    EXPECT_EQ(fs::file_size(book), std::uintmax_t(addressbook::maxBookRecords) * 357);
    fs::remove(book);
    // An import that would take the book past the largest size adds nothing.
    writeSparseBook(addressbook::maxBookRecords - 1);
    const std::vector<TAddrRec> two(2, record);
    EXPECT_EQ(errorOf([&] { addressbook::AppendRecords(book, two); }),
              "The address book \"Address.Fil\" has no room for 2 more records: a book holds at "
              "most 4194304");
    EXPECT_EQ(fs::file_size(book), std::uintmax_t(addressbook::maxBookRecords - 1) * 357);
    EXPECT_FALSE(fileExists(addressbook::scratchFileName));
    fs::remove(book);
    if (!HasFailure())
        std::cout << "huge books: " << std::size(cases) << " sparse books from "
                  << addressbook::maxBookRecords + 1 << " records (1.5 GB) to " << cases[0].records
                  << " (1.5 TB) refused by all 8 book operations with \"" << tooLarge << "\", in "
                  << std::lround(slowest * 1e6)
                  << " microseconds at most for all 8; none written into or cut; the largest "
                     "book allowed, "
                  << addressbook::maxBookRecords
                  << " records, counted and read; an import past it refused\n";
}
