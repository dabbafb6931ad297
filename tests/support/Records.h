// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"
#include "settings/ConfigRec.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

// The bytes of files and records, as the tests write them and compare them.
using Bytes = std::vector<unsigned char>;

// The bytes of a record as it is stored: the settings record, an address record.
template <typename Record> Bytes bytesOf(const Record& record)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    const auto* p = reinterpret_cast<const unsigned char*>(&record);
    return {p, p + sizeof record};
}

// The 357 bytes of an address record that holds `lines` in its first slots: each slot its
// length byte and its characters, every other byte zero. Made byte by byte, not by the
// program's own code. At most seven lines of at most 50 bytes.
Bytes recordBytes(const std::vector<std::string>& lines);

// The parts one after the other, as a book holds its records.
Bytes join(std::initializer_list<Bytes> parts);

// A book of `count` records, record i holding `linesOf(i)`: by default "Name i" and
// "Street i".
Bytes bookOf(int count, const std::function<std::vector<std::string>(int)>& linesOf = {});
// A book of one record for each first line, each with `secondLine` after it.
Bytes bookOf(std::initializer_list<std::string> firstLines, const std::string& secondLine);
// A book of these records.
Bytes bookOf(const std::vector<addressbook::TAddrRec>& records);

// The settings record of a first run: the defaults on a record of zeros.
settings::TConfigRec firstRunSettings();
// Its 120 bytes, written out byte by byte.
Bytes firstRunSettingsBytes();
// Writes the settings file of a first run, changed by `change`, byte for byte.
void writeSettingsFile(const std::function<void(settings::TConfigRec&)>& change = {});
