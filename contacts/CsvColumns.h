// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace contacts {

// What a CSV column holds.
enum class Field {
    // The person.
    Name,
    Prefix,
    Given,
    Middle,
    Family,
    Suffix,
    Organisation,
    // One address.
    Label,
    Street,
    Extended,
    PoBox,
    City,
    Region,
    Postcode,
    Country,
    // A slot of this program's own export, "Line 1" to "Line 7".
    Line,
};

inline constexpr std::size_t personFieldCount = std::size_t(Field::Organisation) + 1;

// The columns of one address: indexes into a row, -1 where the file has no such column.
struct AddressColumns {
    QString group;
    int label = -1;
    std::vector<int> street; // in the order of the address's lines
    int extended = -1;
    int poBox = -1;
    int city = -1;
    int region = -1;
    int postcode = -1;
    int country = -1;
};

// Which column of a CSV file holds what.
struct CsvColumns {
    std::array<int, personFieldCount> person;
    // In the order their first column stands in the header row.
    std::vector<AddressColumns> addresses;
    // The slots "Line 1" to "Line 7" of this program's own export; when any is there, a row is
    // a record slot by slot and the other columns are not read.
    std::array<int, addressbook::addrLineCount> lines;

    CsvColumns()
    {
        person.fill(-1);
        lines.fill(-1);
    }
    bool hasLines() const;
};

// The columns of a header row by the names that the common contact exports give them (Google
// Contacts, old and new; Outlook; Thunderbird; this program's own export), compared without
// regard to case. Where an export has two names for one part, the earlier name of the table
// wins.
CsvColumns knownColumns(const QStringList& header);

// A hand mapping, the text of the --columns option: comma-separated pairs FIELD=COLUMN, where
// COLUMN is a name of the header row (in double quotes when it holds a comma, with "" for a
// quote) and FIELD one of
//   name  prefix  given  middle  family  suffix  org           the person
//   label  street  extended  pobox  city  region  postcode  country   an address
//   line1 ... line7                                            the slots of a record
// "street" may come several times, one line each, in order. An address field may carry a group,
// "work.street=Business Street,work.city=Business City", for a second address of the row; the
// fields without a group are one address. Line fields go with no other fields. Example:
//   name=Full Name,street=Home Street,city=Home City,postcode=ZIP,work.street=Office
class ColumnMapping {
public:
    // Throws ColumnsError for a text that is not such a mapping.
    static ColumnMapping parse(QStringView text);

    // The columns of a file whose header row is `header`. Throws ContactsError, naming the file
    // and the header's line, for a column that the header row does not have.
    CsvColumns resolve(const QStringList& header, const QString& fileName, int headerLine) const;

private:
    struct Rule {
        QString group;
        Field field;
        int order; // the slot of a Line field
        QString column;
    };
    std::vector<Rule> rules_;
};

} // namespace contacts
