// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace contacts {

struct CsvRow {
    // The line of the file where the row begins, counted from 1.
    int line = 0;
    QStringList fields;
};

// A CSV file after RFC 4180: fields separated by the separator, rows by CRLF or LF; a field in
// double quotes holds separators, line breaks and doubled quotes; text after a closing quote is
// kept as it stands. Empty lines are no rows.
struct CsvTable {
    // Of comma, semicolon and tab, the one the header row holds most of outside quotes (a comma
    // when there is none).
    QChar separator;
    CsvRow header;
    std::vector<CsvRow> rows;
};

// Throws ContactsError for a quoted field that is never closed, naming the line it begins on,
// and for a file without a header row.
CsvTable readCsvTable(QStringView text, const QString& fileName);

} // namespace contacts
