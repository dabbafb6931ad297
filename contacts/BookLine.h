// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <string>
#include <string_view>

namespace contacts {

// A text in the books' single-byte character set, Windows-1252, as the address pages store it:
// composed first (NFC), so that "e" and a combining accent become the one byte of "é", and
// every character outside the set stored as "?".
struct BookLine {
    std::string bytes;
    // The characters that became "?", each once, in the order they first occur.
    QStringList replaced;
};

BookLine toBookLine(QStringView text);
QString fromBookLine(std::string_view bytes);

// The record's lines as the address page shows them: its non-empty slots, in order.
QStringList shownLines(const addressbook::TAddrRec& record);

} // namespace contacts
