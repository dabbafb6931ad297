// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"

#include <QString>

#include <optional>

class QIODevice;

namespace contacts {

// The fields of a record as the vCard export writes them for people and other programs: FN and
// N the first line, ADR the other lines as its street. No LABEL: a program that changes the ADR
// would leave it stale, and it would win on import. Control characters, which vCard text cannot
// hold, are blanks here; the record itself travels whole in X-POSTWAIN-RECORD.
struct ExportedFields {
    QString fullName;
    std::optional<QString> street; // none for a record of one line or none
};

ExportedFields exportedFields(const addressbook::TAddrRec& record);

// Writes records as vCard 3.0, UTF-8, one vCard for each: the version that every common
// contacts program reads (4.0 is not read by Outlook and older phones). Each vCard carries the
// record's 357 bytes in base64 as X-POSTWAIN-RECORD, so that importing the export gives the
// same book byte for byte, and the import uses them only while FN and ADR are as written here
// (a vCard changed in another program is read from its fields like any other). Lines end in
// CRLF and are folded at 75 octets, never inside a character.
class VCardWriter {
public:
    // `fileName` names the file in error messages.
    VCardWriter(QIODevice& device, const QString& fileName);

    // Throws ContactsError when the device does not take the bytes.
    void write(const addressbook::TAddrRec& record);

private:
    void put(QByteArrayView contentLine);

    QIODevice& device_;
    QString fileName_;
};

} // namespace contacts
