// SPDX-License-Identifier: GPL-3.0-or-later
// Real-looking exports of common contact programs, imported into book records byte for byte.
#include "tests/contacts/ContactsTestSupport.h"

#include "contacts/ContactFileReader.h"
#include "contacts/ContactsError.h"

#include "tests/support/OrdinaryUser.h"
#include "tests/support/RowNames.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// Checks what becomes of whole exports when they are imported. Each FixtureCase passes through
// readContacts and composeRecords, and the records are held against Expected entries by line
// number, slot text and raw bytes, while the skip count and the change reports are compared once
// per file. The later tests go through readContactFile instead: inside a scoped work directory
// they set up input that is truncated, absent, oversized or unreadable, pass its relative name and
// compare the whole text of the ContactsError.
struct Expected {
    // Line of the export on which the contact begins, counted from 1. Records made from two
    // addresses of one contact carry the same number, as 23 does twice for Patrick O'Brien.
    int line;
    // Only the leading slots need be given, since recordOf leaves the rest empty.
    Slots lines;
};

struct FixtureCase {
    const char* file;
    std::vector<Expected> records;
    int skipped;
    // Reports of all the file's records joined in record order; an empty list asserts that nothing
    // was altered.
    QStringList changes;
    // Found by googletest through argument-dependent lookup, so a failure names the export instead
    // of dumping the whole row.
    friend void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.file; }
};

// The expected lines are the books' Windows-1252 bytes, written out; a string is split where a
// letter after a \x escape would be read as one more hex digit.
const FixtureCase fixtureCases[] = {
    {"phone-2.1-latin1.vcf",
     {{1,
       {"Dr. J\xFCrgen M\xFCller", "M\xFCller & S\xF6hne GmbH",
        "Schlo\xDF"
        "allee 12",
        "80331 M\xFCnchen", "Deutschland"}},
      {1,
       {"Dr. J\xFCrgen M\xFCller", "M\xFCller & S\xF6hne GmbH",
        "Geb\xE4"
        "ude B",
        "Industriestra\xDF"
        "e 7",
        "70173 Stuttgart", "Germany"}},
      {23,
       {"Patrick O'Brien", "Shamrock Logistics", "Suite 200", "1200 Main Street; Rear Entrance",
        "Springfield, IL 62701", "USA"}},
      {23,
       {"Patrick O'Brien", "Shamrock Logistics", "14 Ch\xE2teau Lane",
        "Montr\xE9"
        "al QC  H2X 1Y4",
        "Canada"}}},
     1,
     {}},
    {"desktop-3.0-label.vcf",
     {{1,
       {"Marie-Claire Dubois", "Dubois, Lef\xE8vre & Associ\xE9s", "Chemin des Vignes 3",
        "1003 Lausanne", "Suisse"}},
      {1,
       {"Marie-Claire Dubois", "Dubois, Lef\xE8vre & Associ\xE9s", "12, rue de la Paix",
        "75002 Paris", "France"}},
      {18, {"Thomas Weber", "Lindengasse 5/12", "1070 Wien", "\xD6sterreich"}},
      {18, {"Thomas Weber", "K\xE4rntner Ring 12", "Top 4", "1010 Wien", "Austria"}}},
     1,
     {}},
    {"server-4.0.vcf",
     {{1,
       {"Sarah O'Connor", "Northwind Traders", "1 Harbour Way, Suite 5", "San Francisco, CA 94105",
        "USA"}},
      {1,
       {"Sarah O'Connor", "Northwind Traders", "Flat 2", "12 King's Road", "London", "SW3 4NB",
        "United Kingdom"}},
      {12,
       {"?ukasz Wi?niewski", "Internationale Gesellschaft f\xFCr Zusammenarbeit", "(GIZ) GmbH",
        "Friedrich-Ebert-Allee 32 + 36", "Eingang B", "53113 Bonn", "DE"}},
      {20,
       {"Familie Hofer", "Villa \"Sonnenhof\"", "Bergweg 1", "6020 Innsbruck", "\xD6sterreich"}}},
     0,
     {QString::fromUtf8("server-4.0.vcf:12: Łukasz Wiśniewski: \"Ł\", \"ś\" stored as \"?\"")}},
    {"google-contacts.csv",
     {{2,
       {"Emily Carter", "Carter, Hale & Partners LLP", "200 W Madison St, Suite 1900",
        "Chicago, IL 60606", "US"}},
      {2,
       {"Emily Carter", "Carter, Hale & Partners LLP", "Apt 12B", "1455 N Sandburg Ter",
        "Chicago, IL 60610", "US"}},
      {6, {"Acme Widgets Inc.", "500 Industrial Pkwy", "Dayton, OH 45402"}}},
     1,
     {}},
    {"outlook-semicolon-bom.csv",
     {{2,
       {"Jan de Vries", "Van Dijk Bouw B.V.", "Keizersgracht 123", "1015 CJ Amsterdam",
        "Nederland"}},
      {3,
       {"Mrs. Ingrid Johansson", "Storgatan 14", "L\xE4genhet 1102", "114 55 Stockholm",
        "Sverige"}},
      {5,
       {"Dr. Klaus Peter Schmidt jun.", "Schmidt & Partner",
        "Friedrichstra\xDF"
        "e 100",
        "3. OG", "10117 Berlin", "Deutschland"}},
      {5,
       {"Dr. Klaus Peter Schmidt jun.", "Schmidt & Partner", "Am Wald 7", "14469 Potsdam",
        "Deutschland"}}},
     1,
     {}},
};

class Fixtures : public testing::TestWithParam<FixtureCase> {};

TEST_P(Fixtures, ImportAsTheExpectedRecordsByteForByte)
{
    const FixtureCase& c = GetParam();
    const contacts::ContactFile file = contacts::readContacts(fixture(c.file), c.file);
    EXPECT_EQ(file.skipped, c.skipped);
    const auto records = contacts::composeRecords(file);
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(records.size(), c.records.size());
    QStringList changes;
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i + 1));
        const addressbook::TAddrRec expected = recordOf(c.records[i].lines);
        EXPECT_EQ(records[i].line, c.records[i].line);
        EXPECT_EQ(slotsOf(records[i].record), slotsOf(expected));
        // Comparing slots gives a readable failure, but only the bytes reveal leftovers behind a
        // slot's text, which recordOf sets to zero.
        EXPECT_EQ(bytesOf(records[i].record), bytesOf(expected));
        changes += contacts::describeChanges(records[i], c.file);
    }
    // Compared after the loop, so an unexpected report from any record fails. In server-4.0.vcf
    // only record 3 has one: Windows-1252 lacks both "Ł" and "ś".
    EXPECT_EQ(changes, c.changes);
}

INSTANTIATE_TEST_SUITE_P(CommonExports, Fixtures, testing::ValuesIn(fixtureCases));

// The part of `data` before the end of the line that holds `marker`.
QByteArray cutAfter(const QByteArray& data, const char* marker)
{
    // The marker must occur in the data; the cut is meaningless without it.
    const qsizetype at = data.indexOf(marker);
    // The search starts at the marker's first character, so a marker that itself ends in a newline
    // is cut right behind that newline. Adding 1 keeps the newline in the result.
    return data.first(data.indexOf('\n', at) + 1);
}

struct BrokenCase {
    const char* name;
    const char* file;
    const char* cutAfterLine;
    const char* message;
    friend void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }
};

const BrokenCase brokenCases[] = {
    {"VCardWithoutItsEnd", "desktop-3.0-label.vcf", "item1.X-ABADR",
     "desktop-3.0-label.vcf:18: the vCard begun here breaks off: the file ends at line 24 "
     "without its END:VCARD"},
    {"QuotedFieldNeverClosed", "google-contacts.csv", "200 W Madison St, Suite 1900\n",
     "google-contacts.csv:2: the quoted field begun here is never closed: a closing \" is "
     "missing"},
};

class BrokenOff : public testing::TestWithParam<BrokenCase> {};

// A file that breaks off in the middle gives no contact at all and names the line.
TEST_P(BrokenOff, YieldsNothingAndNamesTheLine)
{
    const BrokenCase& c = GetParam();
    // Has to precede the first relative path, here and in the tests below.
    const ScopedWorkDir dir;
    QFile file(QString::fromLatin1(c.file));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(cutAfter(fixture(c.file), c.cutAfterLine));
    // Closing flushes the buffered bytes; otherwise the reader could meet a shorter file than the
    // one intended.
    file.close();
    try {
        contacts::readContactFile(QString::fromLatin1(c.file));
        // Reached only if nothing was thrown. Another exception type passes the handler and fails
        // the test through googletest.
        FAIL() << "read a file that breaks off";
    } catch (const contacts::ContactsError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
}

// The names must be unique and consist of letters, digits and underscores, as googletest demands
// of parameter names.
INSTANTIATE_TEST_SUITE_P(Files, BrokenOff, testing::ValuesIn(brokenCases), byRowName);

TEST(ContactFile, ThatCannotBeReadIsNamed)
{
    const ScopedWorkDir dir;
    std::filesystem::create_directory("folder.vcf");
    QFile huge(QStringLiteral("huge.csv"));
    // Resizing gives the file its length without writing data: 2^30 + 1 = 1073741825 bytes, one
    // more than the 1 GiB named in the message.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize((qint64(1) << 30) + 1));
    huge.close();
    const std::pair<const char*, const char*> cases[] = {
        {"missing.vcf", "missing.vcf: cannot be opened: No such file or directory"},
        {"folder.vcf", "folder.vcf: cannot be opened: file to open is a directory"},
        {"huge.csv", "huge.csv: is larger than 1 GiB, too large for a contacts file"},
    };
    for (const auto& [name, message] : cases) {
        try {
            contacts::readContactFile(QString::fromLatin1(name));
            // Does not return as FAIL would, so the remaining names are still tried.
            ADD_FAILURE() << "read " << name;
        } catch (const contacts::ContactsError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(message));
        }
    }
}

} // namespace

namespace {

using PermissionsContactFile = OrdinaryUserOnly<>;

// Root can open a file whatever its permission bits, so the refusal can only be seen as an
// ordinary user.
TEST_F(PermissionsContactFile, UnreadableFileIsNamed)
{
    const ScopedWorkDir dir;
    QFile file(QStringLiteral("private.vcf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixture("server-4.0.vcf"));
    file.close();
    // An empty flag set takes away every permission, the owner's included. The content is an
    // export that reads without error above, so only the permissions can cause the failure.
    ASSERT_TRUE(file.setPermissions(QFileDevice::Permissions()));
    try {
        contacts::readContactFile(QStringLiteral("private.vcf"));
        FAIL() << "read a file without read permission";
    } catch (const contacts::ContactsError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("private.vcf: cannot be opened: Permission denied"));
    }
}

} // namespace
