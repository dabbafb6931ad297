// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "addressbook/LineList.h"

#include <string>
#include <string_view>
#include <vector>

namespace addressbook {

// The address books and the settings record hold single-byte Windows-1252 text. A character
// outside that set is stored as "?"; a letter typed as a base letter and a combining accent
// is joined first, so that "e" with a combining acute is stored as the one byte of "é".
std::string toBookText(const QString& text);
QString fromBookText(std::string_view bytes);

std::vector<std::string> toBookLines(const QStringList& lines);

// The characters of an address that its record cannot hold and stores as "?", each once, in
// the order they first appear. Only what the record keeps counts: the first seven lines, and
// of each the first 50 characters once composed.
QStringList charactersOutsideBook(const QStringList& lines);
QStringList fromBookLines(const LineList& lines);

} // namespace addressbook
