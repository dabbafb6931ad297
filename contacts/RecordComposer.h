// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"
#include "contacts/Contact.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace contacts {

// A book record made from one postal address of a contact, with what had to change on the way.
// shownLines(record) gives its lines as the address page shows them, for a dry run.
struct ComposedRecord {
    addressbook::TAddrRec record{};
    // The contact's name, or its organisation when it has no name; may be empty.
    QString contact;
    // The line of the file where the contact begins.
    int line = 0;
    // Every line cut short or left out, as it stood before.
    QStringList cutLines;
    QStringList leftOutLines;
    // The characters stored as "?".
    QStringList replaced;
};

// The lines of a record, at most seven of at most 50 characters, made from an address:
//   1. the contact's name (FN, or the parts of N; in CSV the full-name column, or the parts);
//   2. its organisation, when it has one that is not the name;
//   3. the formatted label's lines when the file gives one, less a first line or two that
//      repeat the name or the organisation; otherwise the extended address (c/o, building,
//      flat), the street lines, the post office box, the locality line or lines in the form of
//      the country (see localityLines) and the country as the contact gives it.
// Blanks around each part are dropped, and so are empty lines. With more than seven lines, the
// first five and the last two stay (the last two hold the locality and the country in every
// common form); the others are left out. A line longer than 50 characters is wrapped at its
// last space within the 50 while the record has room for another line, and cut at 50
// otherwise. Characters outside Windows-1252 become "?".
ComposedRecord composeRecord(const Contact& contact, const PostalAddress& address);

// One record for each postal address of each contact, in the file's order; a record of this
// program's own export comes back as it was exported.
std::vector<ComposedRecord> composeRecords(const ContactFile& file);

// The records of one contact, handed to `take` one by one.
void composeRecords(const Contact& contact, const std::function<void(ComposedRecord&&)>& take);

// Something of the address had to change to fit the record.
bool hasChanges(const ComposedRecord& record);

// What had to change in a record, one message each, for the user: "contacts.vcf:7: Łukasz
// Wiśniewski: "Ł", "ś" stored as "?"". None when the record holds the address whole.
QStringList describeChanges(const ComposedRecord& record, const QString& fileName);

} // namespace contacts
