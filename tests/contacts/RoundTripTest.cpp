// SPDX-License-Identifier: GPL-3.0-or-later
// Exporting a book and importing the export gives the same book, byte for byte.
#include "tests/contacts/ContactsTestSupport.h"

#include "contacts/CsvWriter.h"
#include "contacts/VCardWriter.h"
#include "tests/support/RowNames.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

using addressbook::TAddrRec;

// Works for a writer that is built from a device and a name and has a write method for one record,
// which lets the same tests drive both formats. The buffer is declared before the writer, so it
// outlives it.
template <typename Writer> QByteArray exported(const std::vector<TAddrRec>& records)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Writer writer(buffer, QStringLiteral("book"));
    for (const TAddrRec& record : records)
        writer.write(record);
    // The bytes are copied while the writer still exists. A writer must therefore have put
    // everything into the buffer by the end of its last write; output left to its destructor would
    // be missing here.
    return buffer.data();
}

// Keeps just the record from each imported item and packs them in the order they came, so a lost,
// added or moved record changes the bytes compared.
Bytes importedBook(const QByteArray& data, const QString& fileName)
{
    std::vector<TAddrRec> records;
    for (const auto& record : importRecords(data, fileName))
        records.push_back(record.record);
    return bookOf(records);
}

// A record whose first slot has the length byte 200 and whose second slot has bytes after its
// length: what only a damaged book holds.
TAddrRec damaged()
{
    // The first slot is filled to its 50 characters before the length is set to 200, and the
    // second has length 1, so the character at index 10 lies outside its text.
    TAddrRec record = recordOf({std::string(50, 'a'), "b"});
    record.Line1.Length = 200;
    record.Line2.Chars[10] = 'z';
    return record;
}

struct RoundTripCase {
    const char* name;
    TAddrRec record;
    friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }
};

// Several rows hold text that composing an address would alter: it trims blanks, drops a repeated
// organisation and turns control characters into blanks. They come back unchanged only if the
// import does not apply those rules to an export. The text with the zero byte needs its explicit
// length of 8, or it would end at "nul". The bytes 81, 8D, 8F, 90 and 9D are those that
// Windows-1252 leaves unassigned.
const RoundTripCase roundTripCases[] = {
    {"PlainAddress", recordOf({"Ann Lee", "1 Elm St", "Salem, OR 97301", "USA"})},
    {"AllSlotsEmpty", recordOf({})},
    {"OneLine", recordOf({"Ann Lee"})},
    {"EmptySlotBetweenLines", recordOf({"Ann Lee", "", "1 Elm St"})},
    {"FirstSlotEmpty", recordOf({"", "1 Elm St", "Salem"})},
    {"SeparatorsQuotesAndBackslashes",
     recordOf({"Smith; Jones, \"Co\"", "C:\\new\\path", "a\\nb", "\\", ";", ",", "\""})},
    {"LineBreaksAndControlsInsideASlot",
     recordOf({"two\r\nlines", "cr\ronly", std::string("nul\0byte", 8), "tab\there", "\x7f", "\n",
               "\r"})},
    {"LooksLikeALocalityAndRepeatsItself",
     recordOf({"Springfield, IL 62701", "Springfield, IL 62701", "USA", "ACME", "acme"})},
    {"BlanksKept", recordOf({"  leading", "trailing  ", "   ", " ", "a  b"})},
    {"FullLinesOfHighBytes",
     recordOf({std::string(50, '\x80'),
               std::string(10, '\x81') + std::string(10, '\x8D') + std::string(10, '\x8F') +
                   std::string(10, '\x90') + std::string(10, '\x9D'),
               std::string(50, '\xE9'), std::string(50, '\xFF'), std::string(50, '\x9F'),
               std::string(50, '\xA0'), std::string(50, 'x')})},
    {"Damaged", damaged()},
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

// The expected book is the untouched original, so even the damaged row must return with its length
// of 200 and its stray byte.
TEST_P(RoundTrip, VCardGivesTheSameBytes)
{
    const std::vector<TAddrRec> book = {GetParam().record};
    EXPECT_EQ(importedBook(exported<contacts::VCardWriter>(book), "book.vcf"), bookOf(book));
}

// CSV carries each slot's text; the bytes after a slot's length come back as zeros, as the
// program writes every record.
TEST_P(RoundTrip, CsvGivesTheSameSlots)
{
    const std::vector<TAddrRec> book = {GetParam().record};
    // Rebuilding the expected record from the slot texts drops the stray 'z' of the damaged row,
    // which CSV has no place for.
    EXPECT_EQ(importedBook(exported<contacts::CsvWriter>(book), "book.csv"),
              bookOf({recordOf(slotsOf(GetParam().record))}));
}

INSTANTIATE_TEST_SUITE_P(AwkwardRecords, RoundTrip, testing::ValuesIn(roundTripCases), byRowName);

TEST(RoundTrip, WholeBookInItsOrder)
{
    std::vector<TAddrRec> book;
    for (const RoundTripCase& c : roundTripCases) {
        // The damaged record is left out because CSV would not return its bytes, and both formats
        // are compared with the same book here. The std::string makes this a comparison of text,
        // not of pointers.
        if (std::string(c.name) != "Damaged")
            book.push_back(c.record);
    }
    EXPECT_EQ(importedBook(exported<contacts::VCardWriter>(book), "book.vcf"), bookOf(book));
    EXPECT_EQ(importedBook(exported<contacts::CsvWriter>(book), "book.csv"), bookOf(book));
}

// The round trips would still pass if writer and reader shared a mistake, so this test pins the
// written bytes themselves.
TEST(RoundTrip, ExportsAsOtherProgramsReadThem)
{
    const QByteArray vcf = exported<contacts::VCardWriter>(
        {recordOf({"Smith, Jones; Co", "1 Elm St", "Salem, OR 97301"})});
    EXPECT_TRUE(vcf.contains("\r\nFN:Smith\\, Jones\\; Co\r\n"));
    // The lines after the name go together into the street, the third of ADR's seven fields,
    // joined by an escaped line break. The other six stay empty, as a slot's text does not say
    // which part is the city or the postcode.
    EXPECT_TRUE(vcf.contains("\r\nADR:;;1 Elm St\\nSalem\\, OR 97301;;;;\r\n"));
    for (const QByteArray& line : vcf.split('\n'))
        EXPECT_LE(line.size(), 76) << line.constData(); // 75 octets and the CR

    const QByteArray csv = exported<contacts::CsvWriter>({recordOf({"Ann \"Nan\" Lee", "M\xFC"
                                                                                       "nz 1"})});
    // The file starts with a UTF-8 byte order mark and a header row. Only the field with quotes in
    // it is quoted, its quotes doubled, and the five empty slots still get their commas, so a row
    // has seven columns.
    EXPECT_EQ(csv, QByteArray("\xEF\xBB\xBFLine 1,Line 2,Line 3,Line 4,Line 5,Line 6,Line 7\r\n"
                              "\"Ann \"\"Nan\"\" Lee\",M\xC3\xBCnz 1,,,,,\r\n"));
}

// A vCard of the export that another program has changed is read from its fields: the change
// is kept, the exported record not used.
TEST(RoundTrip, ChangedElsewhereIsReadFromTheFields)
{
    QByteArray vcf =
        exported<contacts::VCardWriter>({recordOf({"Ann Lee", "1 Elm St", "Salem, OR 97301"})});
    // If the export no longer held this text, replace would change nothing and the expected "9 Oak
    // Ave" would be missing, so the test cannot pass without the edit.
    vcf.replace("ADR:;;1 Elm St", "ADR:;;9 Oak Ave");
    const auto records = importRecords(vcf, "book.vcf");
    // Stops the test here on a wrong count, because the next check reads the first element.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(contacts::shownLines(records[0].record),
              (QStringList{"Ann Lee", "9 Oak Ave", "Salem, OR 97301"}));
}

} // namespace
