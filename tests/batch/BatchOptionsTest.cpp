// SPDX-License-Identifier: GPL-3.0-or-later
// The batch program's reading of its options and its geometry, without a printer.
#include "batch/BatchError.h"
#include "batch/CutCheck.h"
#include "batch/EnvelopeOutline.h"
#include "batch/JobOptions.h"
#include "batch/Progress.h"
#include "batch/RecordSelection.h"
#include "settings/Real6.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using batch::BatchError;
using batch::ExitStatus;
using batch::IndexRange;
using print::FeedOrientation;
using print::FeedPosition;

// The message of the BatchError that `f` raises, checked to carry `status`.
template <typename F> QString batchErrorOf(F&& f, ExitStatus status)
{
    // Only a BatchError is caught here. Any other exception leaves the helper and fails the test
    // through GoogleTest. The statuses are compared as ints so that a mismatch prints as two
    // numbers, and the check is an EXPECT so that the message still reaches the caller.
    try {
        f();
    } catch (const BatchError& error) {
        EXPECT_EQ(int(error.status()), int(status)) << error.message().toStdString();
        return error.message();
    }
    // Reached only when f returned without raising. An ASSERT cannot stand in a function that
    // returns a value, so the failure is recorded and the caller goes on with an empty message.
    ADD_FAILURE() << "no error";
    return {};
}

// Typed record numbers count from 1, while an IndexRange holds a zero-based first and last index,
// both included: "7-12" becomes {6, 11}. Neither sorting nor merging is allowed, as " 2 - 4 , 1"
// keeps its order and "5,5" selects the same record twice.
TEST(RecordSelection, ListsAndRangesInTheOrderGiven)
{
    struct Case {
        const char* text;
        std::vector<IndexRange> ranges;
    };
    const Case cases[] = {
        {"all", {{0, 11}}},
        {"ALL", {{0, 11}}},
        {"1,3,7-12", {{0, 0}, {2, 2}, {6, 11}}},
        {" 2 - 4 , 1", {{1, 3}, {0, 0}}},
        {"5,5", {{4, 4}, {4, 4}}},
        {"12", {{11, 11}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto ranges =
            batch::RecordSelection::parse(QString::fromLatin1(c.text)).resolve(12, "Address.Fil");
        EXPECT_EQ(ranges, c.ranges);
    }
    // Both ends of a range count, so this is 1 + 1 + 6 = 8.
    EXPECT_EQ(batch::recordCount({{0, 0}, {2, 2}, {6, 11}}), 8);
    // Over an empty book "all" gives no ranges instead of an error, so code that uses the result
    // must be ready for an empty list. The program's own complaint about an empty book is tested
    // as EmptyBook in BatchProgramTest.
    EXPECT_TRUE(batch::RecordSelection::all().resolve(0, "Address.Fil").empty());
}

// These texts are refused by parse alone, before the size of a book is known, which is why they
// are usage errors. A well-formed number that the book does not reach passes parse and is refused
// later, by resolve, as a Failure.
TEST(RecordSelection, TextsThatAreNoSelectionAreUsageErrors)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"", "give \"all\""},
        {"1,,2", "give \"all\""},
        {"two", "give \"all\""},
        {"1-", "give \"all\""},
        {"-3", "give \"all\""},
        {"0", "record numbers start at 1"},
        {"3-1", "the range 3-1 runs backwards: write it 1-3"},
        {"99999999999", "larger than any record number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString message =
            batchErrorOf([&] { batch::RecordSelection::parse(QString::fromLatin1(c.text)); },
                         ExitStatus::UsageError);
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << message.toStdString();
    }
}

TEST(RecordSelection, ARecordPastTheEndIsAFailureThatNamesTheBook)
{
    // In a book of 5 the range 4-9 begins inside and ends outside. The message names its last
    // record, 9, and not 6, the first one that is lacking. With 9 records the same selection
    // resolves, as a range may end on the last record.
    const auto selection = batch::RecordSelection::parse("1,4-9");
    const QString message =
        batchErrorOf([&] { selection.resolve(5, "Address.Fil"); }, ExitStatus::Failure);
    EXPECT_EQ(message, "record #9 is past the end of the address book \"Address.Fil\", which "
                       "holds 5 records: choose records from 1 to 5");
    EXPECT_EQ(selection.resolve(9, "Address.Fil").size(), 2u);
}

// Passes a value through the Real6 form, so that an expected size carries the same rounding as a
// parsed one. 9.3 has no finite binary form and loses digits on the way. 9.5 and 4.125 are exact
// in binary, so the table can give them as plain literals.
long double asStored(long double value)
{
    settings::Real6 field{};
    settings::EncodeReal6(value, field);
    return settings::DecodeReal6(field);
}

// A size can be the beginning of a catalogue name, in either case and with or without the "#", or
// a typed width and height with the width first. "Greeting Card, 5" is long enough to pick one
// entry, while "Greeting" alone is refused as ambiguous in the next test.
TEST(EnvelopeSizeOption, CatalogueNamesAndTypedInches)
{
    struct Case {
        const char* text;
        long double width, height;
    };
    const Case cases[] = {
        {"#10", 9.5L, 4.125L},
        {"10", 9.5L, 4.125L},
        {"#10 Envelope, 4 1/8- by 9 1/2-inches", 9.5L, 4.125L},
        {"monarch", 7.5L, 3.875L},
        {"6 3/4", 6.5L, 3.625L},
        {"Greeting Card, 5", 7.0L, 5.0L},
        {"photo", 9.0L, 6.0L},
        {"9.5x4.125", 9.5L, 4.125L},
        {" 8 X 3.5 ", 8.0L, 3.5L},
        {"9.3x4.1", asStored(9.3L), asStored(4.1L)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const batch::EnvelopeSize size = batch::parseSize(QString::fromUtf8(c.text));
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
    }
}

// The limit here is on the number itself: 1e40 is refused while the option is read. The smaller
// 1e30 passes this step and fails only when the size is turned into printer dots, with status 1
// (EnvelopeTooLargeForThePrinter in BatchProgramTest).
TEST(EnvelopeSizeOption, UnknownAmbiguousAndImpossibleSizesAreUsageErrors)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"#1", "could be any of \"#10 Envelope"},
        {"Greeting", "could be any of"},
        {"A4", "no catalogue size starts so"},
        {"", "no catalogue size starts so"},
        {"0x4", "must be more than 0"},
        {"9,5x4", "give WIDTHxHEIGHT"},
        {"1e40x4", "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString message = batchErrorOf([&] { batch::parseSize(QString::fromLatin1(c.text)); },
                                             ExitStatus::UsageError);
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << message.toStdString();
    }
}

// Width and height must match in that order: 4.125 x 9.5 is a #10 envelope turned round and gets
// its measurements instead of the name. So does 9 x 6, although parseSize knows that size from the
// catalogue.
TEST(EnvelopeSizeOption, NamesInMessages)
{
    EXPECT_EQ(batch::envelopeName(9.5L, 4.125L), "a #10 envelope");
    EXPECT_EQ(batch::envelopeName(7.5L, 3.875L), "a Monarch envelope");
    EXPECT_EQ(batch::envelopeName(9.0L, 6.0L), "a 9 x 6 inch envelope");
    EXPECT_EQ(batch::envelopeName(4.125L, 9.5L), "a 4.125 x 9.5 inch envelope");
}

// The worked example of the layout: 300 dots per inch both ways, 75 dots of offset, a
// printable area of 2400 x 3150 dots upright, a 6.5 x 3.625 inch envelope (1950 x 1088 dots).
print::TPrinterMetrics workedExample(FeedOrientation orientation)
{
    // A Vertical feed uses the landscape sheet, so the printable width and height change places:
    // 3150 x 2400 instead of 2400 x 3150.
    const bool landscape = orientation == FeedOrientation::Vertical;
    return {300, 300, 75, landscape ? 3150 : 2400, landscape ? 2400 : 3150};
}

TEST(EnvelopeOutline, IsTheBlockOfTheEnvelopesSizeThatTheLayoutCentresTheRecipientIn)
{
    struct Case {
        FeedOrientation orientation;
        FeedPosition position;
        batch::TDotRect outline;
    };
    // The envelope is 6.5 * 300 = 1950 dots wide and 3.625 * 300 = 1087.5, rounded to 1088, dots
    // high. Fed Vertical, the position moves it along Y on a printable height of 2400: Right gives
    // -75, Center (2400 - 1088) / 2 = 656, and Left 2400 - 1088 + 75 = 1387. Fed Horizontal, only
    // X changes with the position.
    const Case cases[] = {
        {FeedOrientation::Vertical, FeedPosition::Right, {0, -75, 1950, 1088}},
        {FeedOrientation::Vertical, FeedPosition::Center, {0, 656, 1950, 1088}},
        {FeedOrientation::Vertical, FeedPosition::Left, {0, 1387, 1950, 1088}},
        {FeedOrientation::Horizontal, FeedPosition::Right, {562, 0, 1950, 1088}},
        {FeedOrientation::Horizontal, FeedPosition::Center, {262, 0, 1950, 1088}},
        {FeedOrientation::Horizontal, FeedPosition::Left, {112, 0, 1950, 1088}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.orientation) * 3 + int(c.position));
        const print::TPrinterMetrics metrics = workedExample(c.orientation);
        const batch::TDotRect outline =
            batch::envelopeOutline(metrics, 6.5L, 3.625L, c.orientation, c.position);
        EXPECT_EQ(outline, c.outline);

        // The worked example's recipient block, four lines of 60 dots and 900 dots wide, has
        // its centre at the outline's centre, to the dot that integer halving loses.
        const print::TDerivedValues derived =
            print::deriveValues(metrics, 6.5L, 3.625L, c.orientation);
        const print::TAddressPlace block =
            print::PlaceAddress(c.orientation, c.position, metrics, derived, 4, 60, 900);
        // AddrX and AddrY are a corner of the block, so half its width, 900 / 2 = 450, and half
        // its height, 4 * 60 / 2 = 120, are added to reach the centre.
        EXPECT_NEAR(block.AddrX + 450, outline.X + outline.Width / 2, 1);
        EXPECT_NEAR(block.AddrY + 120, outline.Y + outline.Height / 2, 1);
    }
}

batch::PagePlan planOf(QRect sheet, QRect printable, QRect envelope, QList<batch::TextBlock> blocks)
{
    // At 100 dots per inch one dot is a hundredth of an inch, the smallest overrun that counts as
    // a cut, so each overrun in the first FindCuts test can be read directly in dots.
    batch::PagePlan plan;
    plan.resolution = 100;
    plan.paper = "A4";
    plan.sheet = sheet;
    plan.printable = printable;
    plan.envelope = envelope;
    plan.blocks = blocks;
    return plan;
}

TEST(FindCuts, TheEnvelopeLargerThanTheSheetAndEveryBlockPastAnEdge)
{
    using batch::BlockKind;
    using Kind = batch::Cut::Kind;
    // The printable area's corner is the origin, so the sheet begins at negative coordinates and
    // covers -10 to 790 across and -10 to 490 down.
    const QRect sheet(-10, -10, 800, 500);
    const QRect printable(0, 0, 780, 480);

    EXPECT_TRUE(batch::findCuts(planOf(sheet, printable, QRect(0, 0, 700, 400),
                                       {{BlockKind::ReturnAddress, QRect(10, 10, 100, 40)},
                                        {BlockKind::Recipient, QRect(300, 150, 399, 250)}}))
                    .isEmpty())
        << "blocks that end on the envelope's edge print whole";

    // The envelope is compared with the sheet by size and not by place: 950 - 800 = 150 across,
    // and 400 fits in 500. The return address begins 15 dots left of the printable area but still
    // inside the envelope. The instruction ends at 380 + 30 = 410, 10 past the envelope's 400 and
    // inside the printable 480. The envelope's cut comes first, then the blocks in plan order.
    const QList<batch::Cut> cuts =
        batch::findCuts(planOf(sheet, printable, QRect(-20, 0, 950, 400),
                               {{BlockKind::ReturnAddress, QRect(-15, 10, 100, 40)},
                                {BlockKind::Instruction, QRect(10, 380, 50, 30)},
                                {BlockKind::Recipient, QRect(300, 150, 200, 50)}}));
    ASSERT_EQ(cuts.size(), 3);
    EXPECT_EQ(cuts[0].kind, Kind::EnvelopeLargerThanSheet);
    EXPECT_EQ(cuts[0].overrun.right, 150);
    EXPECT_EQ(cuts[0].overrun.bottom, 0);
    EXPECT_EQ(cuts[1].kind, Kind::OffPrintableArea);
    EXPECT_EQ(cuts[1].block, BlockKind::ReturnAddress);
    EXPECT_EQ(cuts[1].overrun.left, 15);
    EXPECT_EQ(cuts[2].kind, Kind::OffEnvelope);
    EXPECT_EQ(cuts[2].block, BlockKind::Instruction);
    EXPECT_EQ(cuts[2].overrun.bottom, 10);
}

TEST(FindCuts, LessThanAHundredthOfAnInchCutsNothing)
{
    using batch::BlockKind;
    const QRect sheet(-100, -100, 12000, 6000);
    const QRect printable(0, 0, 11800, 5800);
    const QRect envelope(0, 0, 11400, 4950);
    batch::PagePlan plan =
        planOf(sheet, printable, envelope, {{BlockKind::ReturnAddress, QRect(-11, 0, 2000, 400)}});
    // A hundredth of an inch is now 12 dots, so 11 dots pass and 12 are the first to be reported.
    plan.resolution = 1200;
    EXPECT_TRUE(batch::findCuts(plan).isEmpty()) << "11 dots at 1200 dots per inch";
    plan.blocks[0].box.moveLeft(-12);
    // The printable area and the envelope both begin at 0, so a block at -12 crosses two edges and
    // gives two cuts.
    ASSERT_EQ(batch::findCuts(plan).size(), 2);
    EXPECT_EQ(batch::findCuts(plan)[0].overrun.left, 12);
}

// A short time is not shown as zero: 0.2 reads as 1 s. From an hour on the seconds are dropped, so
// 10800 + 120 seconds read as 3 h 2 min.
TEST(Progress, DurationsReadAsAPersonWouldSayThem)
{
    EXPECT_EQ(batch::durationText(0.2), "1 s");
    EXPECT_EQ(batch::durationText(59), "59 s");
    EXPECT_EQ(batch::durationText(125), "2 min 5 s");
    EXPECT_EQ(batch::durationText(3 * 3600 + 120), "3 h 2 min");
}

} // namespace
