// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"

#include <QString>

class QIODevice;

namespace contacts {

// Writes records as CSV (RFC 4180), UTF-8 with a byte-order mark so that spreadsheet programs
// take it as UTF-8: a header row "Line 1" to "Line 7", then one row for each record, each field
// one slot of the record, empty slots empty, in quotes where it holds a comma, a quote, a line
// break or blanks at either end. Lines end in CRLF. The import reads such a file slot by slot, so
// that importing the export gives the same book byte for byte; the bytes after a slot's length,
// which are zero in every record this program writes, are not carried.
class CsvWriter {
public:
    // Writes the header row. `fileName` names the file in error messages.
    CsvWriter(QIODevice& device, const QString& fileName);

    // Throws ContactsError when the device does not take the bytes.
    void write(const addressbook::TAddrRec& record);

private:
    void put(const QString& row);

    QIODevice& device_;
    QString fileName_;
};

} // namespace contacts
