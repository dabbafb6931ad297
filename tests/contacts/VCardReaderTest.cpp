// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the vCard reader that the fixtures do not show, and its errors.
#include "tests/contacts/ContactsTestSupport.h"

#include "contacts/ContactFileReader.h"
#include "tests/support/RowNames.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// A vCard file from lines: CRLF line ends, as contact programs write them.
QByteArray vcf(std::initializer_list<const char*> lines)
{
    QByteArray data;
    // The last line gets its CRLF too, and a list entry is one line of the file, so the third
    // entry is what an error calls "c.vcf:3".
    for (const char* line : lines)
        data += QByteArray(line) + "\r\n";
    return data;
}

// Every record's lines as the page shows them, one text a record with " | " between lines.
QStringList shownRecords(const QByteArray& data)
{
    QStringList records;
    // Goes through the whole import, not the reader alone, so the expected texts also depend on
    // how addresses are composed. A contact with two addresses gives two texts, each beginning
    // with the name.
    for (const auto& record : importRecords(data, QStringLiteral("c.vcf")))
        records.push_back(contacts::shownLines(record.record).join(QStringLiteral(" | ")));
    return records;
}

// An empty records list means that the file is read without error but yields no address.
struct ReadCase {
    const char* name;
    QByteArray data;
    QStringList records;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

// Both folding rows give "Anne Smith", but for opposite reasons: 2.1 keeps the blank that begins
// the continued line, so "Anne" and " Smith" join with it, while 3.0 drops it, so "Anne Sm" and "
// ith" join without it. A comma likewise separates street values in 3.0 unless escaped, and is
// plain text in 2.1. Only the first part of ORG is used: "Acme Corp;Shipping" shows "Acme Corp". A
// matched LABEL replaces the lines of its ADR.
const ReadCase readCases[] = {
    {"Folding21KeepsTheBlank",
     vcf({"BEGIN:VCARD", "VERSION:2.1", "FN:Anne", " Smith", "ADR:;;1 Elm St;Salem;OR;97301;USA",
          "END:VCARD"}),
     {"Anne Smith | 1 Elm St | Salem, OR 97301 | USA"}},
    {"Folding30DropsTheBlank",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:Anne Sm", " ith", "ADR:;;1 Elm St;Salem;OR;97301;USA",
          "END:VCARD"}),
     {"Anne Smith | 1 Elm St | Salem, OR 97301 | USA"}},
    {"QuotedPrintableSoftBreakAndUtf8",
     vcf({"BEGIN:VCARD", "VERSION:2.1", "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Bj=C3=B6rn =",
          "Nilsson", "ADR;HOME;CHARSET=UTF-8;QUOTED-PRINTABLE:;;V=C3=A4gen 1;Ume=C3=A5;;903 26;",
          "END:VCARD"}),
     {"Björn Nilsson | Vägen 1 | 903 26 Umeå"}},
    {"EscapesAndStreetValues30",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:Smith\\, Jones \\; Co.",
          "ADR:;;12 High St,Unit 4\\, Rear;Leeds;;LS1 4DY;UK", "END:VCARD"}),
     {"Smith, Jones ; Co. | 12 High St | Unit 4, Rear | Leeds | LS1 4DY | UK"}},
    {"CommaIsTextIn21",
     vcf({"BEGIN:VCARD", "VERSION:2.1", "FN:Ann Lee", "ADR:;;12 High St, Unit 4;Leeds;;LS1 4DY;UK",
          "END:VCARD"}),
     {"Ann Lee | 12 High St, Unit 4 | Leeds | LS1 4DY | UK"}},
    {"NameFromTheParts",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "N:Lovelace;Ada;Augusta;Lady;",
          "ADR:;;1 St James Sq;London;;SW1Y 4JH;GB", "END:VCARD"}),
     {"Lady Ada Augusta Lovelace | 1 St James Sq | London | SW1Y 4JH | GB"}},
    {"OrganisationAloneIsTheFirstLine",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:", "N:;;;;", "ORG:Acme Corp;Shipping",
          "ADR;TYPE=WORK:;;9 Dock Rd;Tacoma;WA;98421;", "END:VCARD"}),
     {"Acme Corp | 9 Dock Rd | Tacoma, WA 98421"}},
    // LABEL to ADR: by group first, although the types say otherwise.
    {"LabelMatchedByGroup",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:Kim Park",
          "item1.ADR;TYPE=HOME:;;1 A St;Ames;IA;50010;",
          "item2.ADR;TYPE=WORK:;;2 B St;Ames;IA;50011;", "item2.LABEL;TYPE=HOME:Office\\n2 B St",
          "END:VCARD"}),
     {"Kim Park | 1 A St | Ames, IA 50010", "Kim Park | Office | 2 B St"}},
    {"LabelWithoutAdrIsAnAddress",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:Kim Park", "LABEL;TYPE=HOME:1 A St\\nAmes IA 50010",
          "END:VCARD"}),
     {"Kim Park | 1 A St | Ames IA 50010"}},
    {"EmptyAdrIsNoAddress",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:Kim Park", "ADR;TYPE=HOME:;;;;;;", "END:VCARD"}),
     {}},
    // 2.1's AGENT holds a whole vCard: not a contact of its own, and not part of this one.
    {"AgentVCardIsNoContact",
     vcf({"BEGIN:VCARD", "VERSION:2.1", "FN:Boss", "AGENT:", "BEGIN:VCARD", "VERSION:2.1",
          "FN:Assistant", "ADR:;;3 C St;Ames;IA;50012;", "END:VCARD", "ADR:;;1 A St;Ames;IA;50010;",
          "END:VCARD"}),
     {"Boss | 1 A St | Ames, IA 50010"}},
    // Some phones write a 2.1 photo's base64 lines without indent.
    {"UnindentedBase64In21",
     vcf({"BEGIN:VCARD", "VERSION:2.1", "FN:Kim Park", "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQ",
          "SkZJRgABAQAAAQABAAD", "", "ADR:;;1 A St;Ames;IA;50010;", "END:VCARD"}),
     {"Kim Park | 1 A St | Ames, IA 50010"}},
    {"LowerCaseNamesAndBlankLines",
     vcf({"", "begin:vcard", "version:3.0", "fn:Kim Park", "adr:;;1 A St;Ames;IA;50010;",
          "end:vcard", ""}),
     {"Kim Park | 1 A St | Ames, IA 50010"}},
    {"AppleCountryCodeDecidesTheForm",
     vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:Jean Roy", "item1.ADR:;;5 rue Haute;Lyon;;69001;",
          "item1.X-ABADR:fr", "END:VCARD"}),
     {"Jean Roy | 5 rue Haute | 69001 Lyon"}},
};

class VCardReading : public testing::TestWithParam<ReadCase> {};

TEST_P(VCardReading, GivesTheRecords)
{
    EXPECT_EQ(shownRecords(GetParam().data), GetParam().records);
}

INSTANTIATE_TEST_SUITE_P(Rules, VCardReading, testing::ValuesIn(readCases), byRowName);

TEST(VCardReading, Utf16FileWithByteOrderMark)
{
    // The source text is UTF-8, so it is decoded to a QString before it is encoded again as
    // UTF-16.
    const QByteArray text = vcf(
        {"BEGIN:VCARD", "VERSION:3.0", "FN:Zoë Ōta", "ADR:;;1 A St;Ames;IA;50010;", "END:VCARD"});
    // WriteBom puts the byte order mark in front. The vCard itself declares no character set, so
    // the mark is the only statement of the encoding in the file.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QByteArray utf16 = encoder.encode(QString::fromUtf8(text));
    // The "?" comes from composing the record, whose character set has "ë" but not "Ō"; it does
    // not mean that the decoding failed.
    EXPECT_EQ(shownRecords(utf16),
              QStringList{QString::fromUtf8("Zoë ?ta | 1 A St | Ames, IA 50010")});
}

// A has only a telephone number and C only an e-mail address, so both count as skipped and B alone
// remains. The middle place of B shows that reading goes on after a skipped contact.
TEST(VCardReading, ContactsWithoutAddressAreCounted)
{
    const QByteArray data =
        vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:A", "TEL:1", "END:VCARD", "BEGIN:VCARD",
             "VERSION:3.0", "FN:B", "ADR:;;1 A St;Ames;IA;50010;", "END:VCARD", "BEGIN:VCARD",
             "VERSION:3.0", "FN:C", "EMAIL:c@example.org", "END:VCARD"});
    // Calls the reader directly, because the count of skipped contacts is part of its result and
    // not of the records.
    const auto file = contacts::readContacts(data, QStringLiteral("c.vcf"));
    EXPECT_EQ(file.contacts.size(), 1u);
    EXPECT_EQ(file.skipped, 2);
}

// The message is the full text expected, beginning with the file's name and the line number,
// counted from 1.
struct ErrorCase {
    const char* name;
    QByteArray data;
    const char* message;
    friend void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }
};

const ErrorCase errorCases[] = {
    {"EndWithoutBegin", vcf({"END:VCARD"}), "c.vcf:1: END:VCARD without a BEGIN:VCARD before it"},
    {"TextOutsideVCard", vcf({"BEGIN:VCARD", "FN:A", "END:VCARD", "FN:B"}),
     "c.vcf:4: this is not part of a vCard, which begins with BEGIN:VCARD"},
    {"LineWithoutColon", vcf({"BEGIN:VCARD", "VERSION:3.0", "FN A", "END:VCARD"}),
     "c.vcf:3: this line of a vCard has no \":\" between its name and its value"},
    {"InvalidUtf8", vcf({"BEGIN:VCARD", "VERSION:3.0", "FN:A", "ADR:;;M\xFCnz 1;;;;", "END:VCARD"}),
     "c.vcf:4: ADR holds bytes that are not valid UTF-8"},
    {"InvalidInTheDeclaredCharset",
     vcf({"BEGIN:VCARD", "VERSION:2.1", "FN;CHARSET=US-ASCII:Jos\xE9", "END:VCARD"}),
     "c.vcf:3: FN holds bytes that are not valid US-ASCII"},
    {"UnknownCharset", vcf({"BEGIN:VCARD", "VERSION:2.1", "FN;CHARSET=X-MARTIAN:A", "END:VCARD"}),
     "c.vcf:3: unknown character set \"X-MARTIAN\""},
    {"BreaksOffInsideANestedVCard",
     vcf({"BEGIN:VCARD", "VERSION:2.1", "AGENT:", "BEGIN:VCARD", "FN:B", "END:VCARD"}),
     "c.vcf:1: the vCard begun here breaks off: the file ends at line 6 without its END:VCARD"},
};

class VCardErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(VCardErrors, NameTheLine)
{
    // Compares the whole message, so a change of wording in the reader has to be made in the table
    // as well.
    EXPECT_EQ(importError(GetParam().data, QStringLiteral("c.vcf")),
              QString::fromUtf8(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Files, VCardErrors, testing::ValuesIn(errorCases), byRowName);

} // namespace
