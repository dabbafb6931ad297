// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/Contact.h"
#include "contacts/CsvColumns.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace contacts {

struct CsvOptions {
    // The character set of the file; a byte-order mark, when there is one, decides instead.
    QByteArray charset = "UTF-8";
    // The columns by hand (--columns); without it, the header row's names are looked up in the
    // table of the common exports.
    std::optional<ColumnMapping> columns;
};

// The contacts of a CSV file: one contact for each row, with one postal address for each group
// of address columns that holds any text. Throws ContactsError, naming the line, for bytes that
// are not valid in the character set, a quoted field that is never closed, a row with more
// fields than the header row, and a header row without any address column.
ContactFile readCsvContacts(QByteArrayView data, const QString& fileName,
                            const CsvOptions& options);

// The same, one contact at a time, as readVCards hands them; the number of rows without an
// address.
int readCsvContacts(QByteArrayView data, const QString& fileName, const CsvOptions& options,
                    ContactSink& sink);

} // namespace contacts
