// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/CountedText.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace addressbook {

// One address line: a length byte and up to 50 single-byte (Windows-1252) characters. A
// damaged length byte above 50 reads as the whole 50-character slot, never past it.
using AddrLine = platform::CountedText<50>;

#pragma pack(push, 1)

// One address of an address book: seven line slots, the filled ones first.
struct TAddrRec {
    AddrLine Line1;
    AddrLine Line2;
    AddrLine Line3;
    AddrLine Line4;
    AddrLine Line5;
    AddrLine Line6;
    AddrLine Line7;
};

#pragma pack(pop)

static_assert(sizeof(AddrLine) == 51);
static_assert(sizeof(TAddrRec) == 357);
static_assert(offsetof(TAddrRec, Line1) == 0);
static_assert(offsetof(TAddrRec, Line2) == 51);
static_assert(offsetof(TAddrRec, Line3) == 102);
static_assert(offsetof(TAddrRec, Line4) == 153);
static_assert(offsetof(TAddrRec, Line5) == 204);
static_assert(offsetof(TAddrRec, Line6) == 255);
static_assert(offsetof(TAddrRec, Line7) == 306);

inline constexpr int addrRecSize = sizeof(TAddrRec);
inline constexpr std::size_t addrLineCount = 7;

// The slots in their order, Line1 first.
inline constexpr std::array<AddrLine TAddrRec::*, addrLineCount> addrLines = {
    &TAddrRec::Line1, &TAddrRec::Line2, &TAddrRec::Line3, &TAddrRec::Line4,
    &TAddrRec::Line5, &TAddrRec::Line6, &TAddrRec::Line7,
};

struct BuiltRecord {
    TAddrRec record;
    // The memo had more than seven lines; only the first seven are in the record.
    bool overflow;
};

// Builds a record from the memo's lines (Windows-1252 bytes): the first seven lines, empty
// ones dropped and the rest moved up, each cut to 50 characters. Unused bytes are zero.
BuiltRecord LinesToRecord(const std::vector<std::string>& lines);

// The record's non-empty slots, in order.
std::vector<std::string> RecordToLines(const TAddrRec& record);

} // namespace addressbook
