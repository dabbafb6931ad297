// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV reader: the column names of the common exports, the hand mapping, the dialects and the
// errors.
#include "tests/contacts/ContactsTestSupport.h"

#include "contacts/ContactsError.h"
#include "contacts/CsvColumns.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

namespace {

// Runs small CSV texts through the import and compares either the records or the error message.
// Here the records become one string each, their shown lines joined by " | ", and mapped supplies
// options with a column mapping where the header is not to be interpreted by itself. The tables
// drive the parameterised tests for good and bad files; mapping errors are tested on the parser
// alone, as they arise before any data is read. The last test looks at slots and change reports,
// which the joined strings cannot show.
QStringList shownRecords(const QByteArray& data, const contacts::CsvOptions& options = {})
{
    QStringList records;
    for (const auto& record : importRecords(data, QStringLiteral("c.csv"), options))
        records.push_back(contacts::shownLines(record.record).join(QStringLiteral(" | ")));
    return records;
}

// A malformed mapping throws ColumnsError from parse, which is not caught here and so fails the
// calling test.
contacts::CsvOptions mapped(const char* columns)
{
    contacts::CsvOptions options;
    options.columns = contacts::ColumnMapping::parse(QString::fromUtf8(columns));
    return options;
}

struct ReadCase {
    const char* name;
    QByteArray data;
    // Empty slots do not appear in these strings: a record whose second slot is empty reads "Ann
    // Lee | 1 Elm St, Apt 2", and one with no text at all reads "".
    QStringList records;
    // Null leaves the columns to be recognised by their header names; the default lets most rows
    // omit it.
    const char* columns = nullptr;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

// The Thunderbird row holds a home and a work address and so gives two records, both with the name
// and the organization. In the older Google export "DC 20535" occurs only in the formatted column,
// which shows that this column wins over street and city. Rows may be shorter than the header, or
// longer if the surplus fields are empty: "Ann,1 Elm St,," has four fields under two names.
const ReadCase readCases[] = {
    {"Thunderbird",
     "First Name,Last Name,Display Name,Nickname,Primary Email,Home Address,Home Address 2,Home "
     "City,Home State,Home ZipCode,Home Country,Work Address,Work Address 2,Work City,Work "
     "State,Work ZipCode,Work Country,Job Title,Department,Organization\n"
     "Anne,Veld,Anne Veld,,anne@example.nl,Lange Nieuwstraat 7,,Utrecht,,3512 PA,Nederland,"
     "Postbus 12,Afdeling Inkoop,Zeist,,3700 AA,Nederland,,,Veld Advies\n",
     {"Anne Veld | Veld Advies | Lange Nieuwstraat 7 | 3512 PA Utrecht | Nederland",
      "Anne Veld | Veld Advies | Postbus 12 | Afdeling Inkoop | 3700 AA Zeist | Nederland"}},
    {"GoogleContactsOlderExport",
     "Name,Given Name,Additional Name,Family Name,Address 1 - Type,Address 1 - Formatted,"
     "Address 1 - Street,Address 1 - City,Organization 1 - Type,Organization 1 - Name\n"
     "Dana Scully,Dana,,Scully,Work,\"935 Pennsylvania Ave NW\nWashington, DC 20535\","
     "935 Pennsylvania Ave NW,Washington,,FBI\n",
     {"Dana Scully | FBI | 935 Pennsylvania Ave NW | Washington, DC 20535"}},
    {"TabSeparatedMappedByHand",
     "Full Name\tStreet\tCity\n"
     "Ann Lee\t1 Elm St\tSalem\n",
     {"Ann Lee | 1 Elm St | Salem"},
     "name=Full Name,street=Street,city=City"},
    {"OwnExportSlotBySlot",
     "Line 1,Line 2,Line 3,Line 4,Line 5,Line 6,Line 7\r\n"
     "Ann Lee,,\"1 Elm St, Apt 2\",,,,\r\n"
     ",,,,,,\r\n",
     {"Ann Lee | 1 Elm St, Apt 2", ""}},
    {"FewerFieldsThanTheHeaderAreEmpty",
     "First Name,Last Name,Home Street,Home City,Home Postal Code\n"
     "Ann,Lee,1 Elm St\n",
     {"Ann Lee | 1 Elm St"}},
    {"EmptyFieldsPastTheHeaderAreAllowed",
     "First Name,Home Street\n"
     "Ann,1 Elm St,,\n",
     {"Ann | 1 Elm St"}},
    {"HeaderNamesInAnyCase",
     "FIRST NAME,last name,home street,HOME CITY\n"
     "Ann,Lee,1 Elm St,Salem\n",
     {"Ann Lee | 1 Elm St | Salem"}},
};

class CsvReading : public testing::TestWithParam<ReadCase> {};

TEST_P(CsvReading, GivesTheRecords)
{
    const ReadCase& c = GetParam();
    EXPECT_EQ(shownRecords(c.data, c.columns ? mapped(c.columns) : contacts::CsvOptions{}),
              c.records);
}

INSTANTIATE_TEST_SUITE_P(Files, CsvReading, testing::ValuesIn(readCases), byRowName);

TEST(CsvColumns, MappingByHandWithGroupsAndQuotedNames)
{
    const QByteArray data = "Who,\"Street, line 1\",Street 2,Town,Office,Office Town,PLZ\n"
                            "Ann Lee,Hauptstr. 1,Hinterhaus,Bonn,Markt 9,Köln,53113\n";
    const auto options = mapped("name=Who, street=\"Street, line 1\",street=Street 2,city=Town,"
                                "work.street=Office,work.city=Office Town,postcode=PLZ");
    EXPECT_EQ(shownRecords(data, options),
              (QStringList{"Ann Lee | Hauptstr. 1 | Hinterhaus | 53113 Bonn",
                           "Ann Lee | Markt 9 | Köln"}));
}

TEST(CsvColumns, WindowsCharsetByHand)
{
    const QByteArray data = "First Name,Home Street,Home City\r\nJ\xFCrgen,Hauptstra\xDF"
                            "e 1,K\xF6ln\r\n";
    contacts::CsvOptions options;
    EXPECT_EQ(importError(data, QStringLiteral("c.csv"), options),
              QStringLiteral("c.csv:2: bytes that are not valid UTF-8; give the file's character "
                             "set, or save it as UTF-8"));
    // Same bytes and same options object, so the character set alone makes the difference.
    options.charset = "windows-1252";
    EXPECT_EQ(shownRecords(data, options),
              QStringList{QString::fromUtf8("Jürgen | Hauptstraße 1 | Köln")});
}

struct MappingError {
    const char* columns;
    const char* message;
};

// A pair without "=" and a pair with an empty side have separate messages. Giving name twice is an
// error, although street may be repeated.
const MappingError mappingErrors[] = {
    {"name=A,strret=B",
     "--columns: unknown field \"strret\"; the fields are name, prefix, given, middle, family, "
     "suffix, org, label, street, extended, pobox, city, region, postcode, country and line1 "
     "to line7"},
    {"name", "--columns: \"name\" is not FIELD=COLUMN"},
    {"name=A,name=B", "--columns: \"name\" is given twice"},
    {"work.name=A", "--columns: \"work.name\" belongs to no address; write it without \"work.\""},
    {"line1=A,street=B", "--columns: line1 to line7 go with no other fields"},
    {"street=\"A", "--columns: the quoted column name of \"street\" is not closed"},
    {"street=", "--columns: every pair is FIELD=COLUMN, both named"},
    {"", "--columns: no FIELD=COLUMN pair given"},
};

TEST(CsvColumns, MappingErrors)
{
    for (const MappingError& e : mappingErrors) {
        SCOPED_TRACE(e.columns);
        try {
            contacts::ColumnMapping::parse(QString::fromUtf8(e.columns));
            // Lets the loop go on, so one text that parses does not hide the results of the
            // others.
            ADD_FAILURE() << "parsed";
        } catch (const contacts::ColumnsError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(e.message));
        }
    }
}

struct ErrorCase {
    const char* name;
    QByteArray data;
    // Null means no mapping by hand, as in ReadCase.
    const char* columns;
    const char* message;
    friend void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }
};

const ErrorCase errorCases[] = {
    {"TooManyFields", "First Name,Home Street\nAnn,1 Elm St\nBob,2 Oak St, Apt 3\n", nullptr,
     "c.csv:3: this row has 3 fields, the header row 2: is a field with a separator in it not "
     "quoted?"},
    {"NoAddressColumns", "First Name,Last Name,E-mail Address\nAnn,Lee,ann@example.org\n", nullptr,
     "c.csv:1: the header row names no address column that this program knows; name the columns "
     "with --columns, for example --columns 'name=Full Name,street=Street,city=Town,"
     "postcode=Postcode'"},
    {"EmptyFile", "", nullptr,
     "c.csv: the file is empty; a CSV file of contacts begins with a header row that names its "
     "columns"},
    {"MappedColumnMissing", "Name,Street\nAnn,1 Elm St\n", "name=Name,street=Strasse",
     "c.csv:1: the header row has no column \"Strasse\""},
    {"QuotedFieldOpenToTheEnd", "Name,Home Street\nAnn,\"1 Elm St\nBob,2 Oak St\n", nullptr,
     "c.csv:2: the quoted field begun here is never closed: a closing \" is missing"},
};

class CsvErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CsvErrors, NameTheLine)
{
    const ErrorCase& c = GetParam();
    const contacts::CsvOptions options = c.columns ? mapped(c.columns) : contacts::CsvOptions{};
    // importError returns an empty text when the data reads, so a case that wrongly succeeds fails
    // here too.
    EXPECT_EQ(importError(c.data, QStringLiteral("c.csv"), options), QString::fromUtf8(c.message));
}

INSTANTIATE_TEST_SUITE_P(Files, CsvErrors, testing::ValuesIn(errorCases), byRowName);

} // namespace

namespace {

// A row of the own export is stored slot by slot, but still cut to fit and reported by its
// first line.
TEST(CsvColumns, OwnExportRowTooLongIsCutAndReported)
{
    const QString longLine(60, u'x');
    const QByteArray data = "Line 1,Line 2\n,Ann Łee\n\"" + longLine.toUtf8() + "\",\n";
    const auto records = importRecords(data, QStringLiteral("c.csv"));
    // Both records are indexed below, so a wrong count must end the test.
    ASSERT_EQ(records.size(), 2u);
    // The empty first slot stays where it is and the name is not moved up. All seven slots are
    // listed because slotsOf returns them all, though the header names only two.
    EXPECT_EQ(slotsOf(records[0].record), (Slots{"", "Ann ?ee", "", "", "", "", ""}));
    // With slot one empty, the report takes the first line that has text, and shows it as it was
    // before "Ł" was replaced.
    EXPECT_EQ(contacts::describeChanges(records[0], "c.csv"),
              QStringList{"c.csv:2: Ann Łee: \"Ł\" stored as \"?\""});
    // The 60 letters exceed the 50 that fit. The report quotes the full text, not the shortened
    // one, both as the record's name and as the value cut.
    EXPECT_EQ(contacts::describeChanges(records[1], "c.csv"),
              QStringList{"c.csv:3: " + longLine + ": \"" + longLine + "\" cut to 50 characters"});
}

} // namespace
