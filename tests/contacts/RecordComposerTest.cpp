// SPDX-License-Identifier: GPL-3.0-or-later
// How an address becomes the seven lines of a record, and what is reported on the way.
#include "tests/contacts/ContactsTestSupport.h"

#include "contacts/LocalityForm.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

namespace {

using contacts::Contact;
using contacts::PostalAddress;

// Counts 57 characters against the 50 that a record line holds. The last space that fits follows
// "Zusammenarbeit", the 46th character, so wrapping leaves "(GIZ) GmbH" for a second line, while a
// plain cut at 50 ends in "(GI". The rows below need both outcomes, so a new text must keep a
// space before the limit and run past it.
const QString fiftySeven =
    QStringLiteral("Internationale Gesellschaft für Zusammenarbeit (GIZ) GmbH");

// One row: the contact and address go in, the lines and the change messages come out. GoogleTest
// finds PrintTo by argument lookup and prints the row's name instead of dumping the struct's
// bytes.
struct ComposeCase {
    const char* name;
    Contact contact;
    PostalAddress address;
    QStringList shown;
    QStringList changes;
    friend void PrintTo(const ComposeCase& c, std::ostream* out) { *out << c.name; }
};

// Sets no region, so the rows that use it show the postcode before the city, as in "98421 Tacoma".
PostalAddress street(QStringList lines, QString city, QString postcode, QString country = {})
{
    PostalAddress a;
    a.street = std::move(lines);
    a.locality = std::move(city);
    a.postcode = std::move(postcode);
    a.country = std::move(country);
    return a;
}

// Puts the whole label into the list as one string, line breaks included. The label row therefore
// also shows that such a string is split into lines.
PostalAddress labelled(QString label)
{
    PostalAddress a;
    a.label = QStringList{std::move(label)};
    return a;
}

Contact person(QString name, QString org = {})
{
    Contact c;
    c.line = 7;
    c.name = std::move(name);
    c.organisation = std::move(org);
    return c;
}

// Seven lines is the limit that the first three rows turn on. The first has nine: two for the
// contact, c/o, three of street, the box, the locality and the country. The first five and last
// two stay, so "Room 301" and "Postfach 12 34" are reported. In the second, four lines leave room
// to wrap the long one. In the third, there are seven already, so it is cut and reported. In the
// last row "Ō" occurs twice and is reported once.
const ComposeCase composeCases[] = {
    {"MoreThanSevenLinesKeepTheFirstFiveAndTheLastTwo",
     person("Ann Lee", "Lee & Co"),
     [] {
         PostalAddress a = street({"Block C", "Floor 3", "Room 301"}, "Bonn", "53113", "Germany");
         a.extended = "c/o Reception";
         a.poBox = "Postfach 12 34";
         return a;
     }(),
     {"Ann Lee", "Lee & Co", "c/o Reception", "Block C", "Floor 3", "53113 Bonn", "Germany"},
     {"f:7: Ann Lee: \"Room 301\" left out, more than 7 lines",
      "f:7: Ann Lee: \"Postfach 12 34\" left out, more than 7 lines"}},
    {"LongLineWrapsAtASpaceWhileThereIsRoom",
     person("Ann Lee", fiftySeven),
     street({"Friedrich-Ebert-Allee 36"}, "Bonn", "53113"),
     {"Ann Lee", "Internationale Gesellschaft für Zusammenarbeit", "(GIZ) GmbH",
      "Friedrich-Ebert-Allee 36", "53113 Bonn"},
     {}},
    {"LongLineIsCutWhenTheRecordIsFull",
     person("Ann Lee", fiftySeven),
     street({"Block C", "Floor 3", "Room 301"}, "Bonn", "53113", "Germany"),
     {"Ann Lee", "Internationale Gesellschaft für Zusammenarbeit (GI", "Block C", "Floor 3",
      "Room 301", "53113 Bonn", "Germany"},
     {"f:7: Ann Lee: \"" + fiftySeven + "\" cut to 50 characters"}},
    {"LongWordIsCut",
     person(QString(60, u'x')),
     street({"1 A St"}, "Ames", "50010"),
     {QString(50, u'x'), "1 A St", "50010 Ames"},
     {"f:7: " + QString(60, u'x') + ": \"" + QString(60, u'x') + "\" cut to 50 characters"}},
    {"LabelRepeatingNameAndOrganisation",
     person("Jane Doe", "Acme Corp"),
     labelled("ACME CORP\nJane Doe\n1 Dock Rd\nTacoma, WA 98421"),
     {"Jane Doe", "Acme Corp", "1 Dock Rd", "Tacoma, WA 98421"},
     {}},
    {"OrganisationSameAsNameOnce",
     person("Acme Corp", "Acme Corp"),
     street({"1 Dock Rd"}, "Tacoma", "98421"),
     {"Acme Corp", "1 Dock Rd", "98421 Tacoma"},
     {}},
    {"BlanksControlsAndEmptyPartsDropOut",
     person("  Ann\tLee  "),
     street({" 1 Elm St \r\n\r\nApt 2", "", "  "}, " Salem ", "", ""),
     {"Ann Lee", "1 Elm St", "Apt 2", "Salem"},
     {}},
    {"DecomposedAccentsAreComposed",
     person(QString::fromUtf8("Jose\xCC\x81 Nu\xCC\x81n\xCC\x83"
                              "ez")),
     street({"1 A St"}, "Ames", "50010"),
     {"José Núñez", "1 A St", "50010 Ames"},
     {}},
    {"CharactersOutsideTheSetAreReported",
     person("Zoë Ōta Ōno"),
     street({"1 A St ✉"}, "Ames", "50010"),
     {"Zoë ?ta ?no", "1 A St ?", "50010 Ames"},
     {"f:7: Zoë Ōta Ōno: \"Ō\", \"✉\" stored as \"?\""}},
};

class Composing : public testing::TestWithParam<ComposeCase> {};

// Lines and messages are compared separately, so a row with an empty changes list also proves that
// nothing was reported, as for a wrapped line or a dropped repetition.
TEST_P(Composing, GivesTheLinesAndReportsTheChanges)
{
    const ComposeCase& c = GetParam();
    const auto composed = contacts::composeRecord(c.contact, c.address);
    EXPECT_EQ(contacts::shownLines(composed.record), c.shown);
    // The "f" stands in for a file name and begins each expected message.
    EXPECT_EQ(contacts::describeChanges(composed, "f"), c.changes);
}

// GoogleTest takes the test names from byRowName and requires them to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, Composing, testing::ValuesIn(composeCases), byRowName);

// A plain TEST may share the name Composing, because the parameterized tests run under the suite
// name "Rules/Composing".
TEST(Composing, RecordHoldsTheLinesInItsFirstSlotsAndZerosAfter)
{
    const auto composed =
        contacts::composeRecord(person("Ann Lee"), street({"1 A St"}, "Ames", "50010"));
    // Compares bytes rather than shown text, so that anything left in the four unused slots, or
    // after a line's end within its slot, fails the test.
    EXPECT_EQ(bytesOf(composed.record), bytesOf(recordOf({"Ann Lee", "1 A St", "50010 Ames"})));
}

// The texts are UTF-8 and are decoded in the test. The expected result may be no line, one line or
// two.
struct LocalityCase {
    const char* country;
    const char* code;
    const char* city;
    const char* region;
    const char* postcode;
    QStringList lines;
};

// The code outranks the country's name: "United Kingdom" with "fr" gives the French "69001 Lyon".
// With neither, Austin with TX gives "Austin, TX 78701", and Wien without a region gives "1010
// Wien". The region is dropped for Germany, but follows the city for Italy. The two blanks before
// the Canadian postcode are intended.
const LocalityCase localityCases[] = {
    {"USA", "", "Springfield", "IL", "62701", {"Springfield, IL 62701"}},
    {"United States of America", "", "Boston", "", "02110", {"Boston 02110"}},
    {"", "", "Austin", "TX", "78701", {"Austin, TX 78701"}},
    {"", "", "Wien", "", "1010", {"1010 Wien"}},
    {"canada", "", "Montréal", "QC", "H2X 1Y4", {"Montréal QC  H2X 1Y4"}},
    {"U.K.", "", "London", "", "SW1A 1AA", {"London", "SW1A 1AA"}},
    {"Italia", "", "Roma", "RM", "00144", {"00144 Roma RM"}},
    {"Deutschland", "", "München", "Bayern", "80331", {"80331 München"}},
    {"United Kingdom", "fr", "Lyon", "", "69001", {"69001 Lyon"}},
    {"Brasil", "", "São Paulo", "SP", "01310-100", {"São Paulo, SP 01310-100"}},
    {"", "", "", "", "12345", {"12345"}},
    {"USA", "", "", "", "", {}},
};

TEST(LocalityForms, ByCountryNameOrCode)
{
    for (const LocalityCase& c : localityCases) {
        // The rows share one test, so the trace tells which one failed, for instance "United
        // Kingdom/fr/Lyon". The first operand must be a std::string, since two char pointers
        // cannot be added.
        SCOPED_TRACE(std::string(c.country) + "/" + c.code + "/" + c.city);
        EXPECT_EQ(contacts::localityLines(QString::fromUtf8(c.country), QString::fromUtf8(c.code),
                                          QString::fromUtf8(c.city), QString::fromUtf8(c.region),
                                          QString::fromUtf8(c.postcode)),
                  c.lines);
    }
}

} // namespace
