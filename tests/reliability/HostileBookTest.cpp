// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile address books: length bytes above the capacity, records cut short, a
// directory or a link in place of a file. Each gives the book's ordinary behaviour or a
// clear error, never a read past a field or a change to a file that is not ours.
#include "addressbook/AddrBook.h"
#include "platform/core/Errors.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using addressbook::TAddrRec;
using Bytes = std::vector<unsigned char>;

namespace {

const char* const book = addressbook::addressBookName;

Bytes recordBytes(const std::string& line1, const std::string& line2 = {})
{
    TAddrRec record{};
    record.Line1.assign(line1);
    record.Line2.assign(line2);
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    return {p, p + sizeof record};
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class HostileBook : public ::testing::Test {
protected:
    ScopedWorkDir dir;
};

} // namespace

// A length byte above 50 reads as the whole slot and no further: the next slot's length
// byte and characters never join the line.
TEST_F(HostileBook, LengthBytesAboveTheCapacity)
{
    Bytes damaged = recordBytes(std::string(50, 'A'), std::string(50, 'B'));
    damaged[0] = 255;
    damaged[51] = 51;
    damaged[306] = 200; // Line7, the last slot of the record
    writeBytes(book, join({damaged, recordBytes("Next")}));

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
    const Bytes ann = recordBytes("Ann"), bob = recordBytes("Bob");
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
    EXPECT_EQ(readBytes(book), join({ann, recordBytes("Cy")}));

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
    EXPECT_TRUE(fs::is_directory(book));
}

// A link named like the scratch file, to a file that is not ours: a delete
// is refused without writing through it, and the book stays as it was.
TEST_F(HostileBook, ALinkNamedLikeTheScratchFile)
{
    const Bytes ann = recordBytes("Ann"), bob = recordBytes("Bob");
    writeBytes(book, join({ann, bob}));
    writeBytes("elsewhere", {7, 7, 7});
    fs::create_symlink("elsewhere", addressbook::scratchFileName);

    // Refused with the system's "too many levels of links", the book as it was.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(errorOf([] { addressbook::DeleteRecord(book, 0); }), "I/O error 40");
        EXPECT_EQ(readBytes("elsewhere"), (Bytes{7, 7, 7}));
        EXPECT_EQ(readBytes(book), join({ann, bob}));
    }
}
