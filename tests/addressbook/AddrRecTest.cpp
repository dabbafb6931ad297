// SPDX-License-Identifier: GPL-3.0-or-later
// Building records from memo lines and reading them back.
#include "addressbook/AddrRec.h"
#include "tests/support/Records.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <cstring>

using addressbook::LinesToRecord;
using addressbook::RecordToLines;
using addressbook::TAddrRec;

namespace {

using Lines = std::vector<std::string>;

struct LinesCase {
    const char* name;
    Lines memoLines;
    Lines stored;
    bool overflow;
    friend void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }
};

const std::string fifty(50, 'x');

const LinesCase linesCases[] = {
    {"EmptySecondLineMovesTheThirdUp",
     {"Ann Smith", "", "Main St 1"},
     {"Ann Smith", "Main St 1"},
     false},
    {"SixtyCharacterLineKeepsItsFirstFifty", {fifty + "0123456789"}, {fifty}, false},
    // Seven lines and two line breaks: the memo counts an empty eighth line.
    {"EmptyEighthLineSetsOverflow",
     {"1", "2", "3", "4", "5", "6", "7", ""},
     {"1", "2", "3", "4", "5", "6", "7"},
     true},
    // Seven lines and one line break: the empty last line is not a line.
    {"SevenLinesFitExactly",
     {"1", "2", "3", "4", "5", "6", "7"},
     {"1", "2", "3", "4", "5", "6", "7"},
     false},
    {"EightFilledLinesKeepTheFirstSeven",
     {"1", "2", "3", "4", "5", "6", "7", "8"},
     {"1", "2", "3", "4", "5", "6", "7"},
     true},
    {"EmptyThirdOfSevenLeavesSixSlots",
     {"1", "2", "", "4", "5", "6", "7"},
     {"1", "2", "4", "5", "6", "7"},
     false},
    // An empty line among the first seven does not make room for an eighth.
    {"EighthLineIsDroppedEvenWithAGap",
     {"1", "", "3", "4", "5", "6", "7", "8"},
     {"1", "3", "4", "5", "6", "7"},
     true},
    {"OnlyLineBreaksGiveAnAllEmptyRecord", {"", ""}, {}, false},
    {"BlanksAreNotEmpty", {"   ", "B"}, {"   ", "B"}, false},
    {"WindowsLatinBytesAreKept",
     {"Zo\xEB M\xFCller",
      "Stra\xDF"
      "e 5",
      "\x80 12"},
     {"Zo\xEB M\xFCller",
      "Stra\xDF"
      "e 5",
      "\x80 12"},
     false},
};

class LinesToRecordCase : public testing::TestWithParam<LinesCase> {};

TEST_P(LinesToRecordCase, BuildsTheRecordByteForByteAndReadsItBack)
{
    const LinesCase& c = GetParam();
    const auto built = LinesToRecord(c.memoLines);
    EXPECT_EQ(built.overflow, c.overflow);
    EXPECT_EQ(bytesOf(built.record), recordBytes(c.stored));
    EXPECT_EQ(RecordToLines(built.record), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Memo, LinesToRecordCase, testing::ValuesIn(linesCases), byRowName);

TEST(RecordToLines, SkipsEmptySlotsAnywhere)
{
    TAddrRec record{};
    record.Line2.assign("second");
    record.Line7.assign("seventh");
    EXPECT_EQ(RecordToLines(record), (Lines{"second", "seventh"}));
}

// A damaged length byte above 50 reads as the whole slot and never into the next one.
TEST(RecordToLines, LengthByteAboveFiftyReadsTheWholeSlot)
{
    auto bytes = recordBytes({fifty, "next"});
    bytes[0] = 0xFF;
    TAddrRec record;
    std::memcpy(&record, bytes.data(), sizeof record);
    EXPECT_EQ(RecordToLines(record), (Lines{fifty, "next"}));
}

} // namespace
