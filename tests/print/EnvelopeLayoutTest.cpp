// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/EnvelopeLayout.h"
#include "platform/core/Errors.h"
#include "tests/support/RowNames.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

using namespace print;

namespace print {
void PrintTo(const TTextDraw& draw, std::ostream* out)
{
    *out << (draw.Font == TextFontKind::Return ? "return" : "recipient") << " (" << draw.X << ", "
         << draw.Y << ") " << draw.Text.size() << " chars";
}
} // namespace print

namespace {

// Line heights per font and widths per text; every call is recorded.
class FakeMeasurer : public TextMeasurer {
public:
    std::int32_t returnHeight = 50;
    std::int32_t recipientHeight = 60;
    std::map<std::u16string, std::int32_t> widths;
    std::vector<std::pair<TextFontKind, std::u16string>> widthCalls;

    std::int32_t textHeight(TextFontKind font, std::u16string_view text) override
    {
        EXPECT_EQ(text, u"X");
        return font == TextFontKind::Return ? returnHeight : recipientHeight;
    }
    std::int32_t textWidth(TextFontKind font, std::u16string_view text) override
    {
        widthCalls.emplace_back(font, std::u16string(text));
        const auto it = widths.find(std::u16string(text));
        return it == widths.end() ? 0 : it->second;
    }
};

// The worked example: 300 dpi both ways, an offset of 75, 2400 x 3150 dots in portrait, a
// 6.5 x 3.625 inch envelope, three return lines and four recipient lines, the widest 900.
EnvelopeInput workedExample(FeedOrientation orientation, FeedPosition position)
{
    EnvelopeInput input;
    const bool landscape = orientation == FeedOrientation::Vertical;
    input.Metrics = {300, 300, 75, landscape ? 3150 : 2400, landscape ? 2400 : 3150};
    input.EnvWidth = 6.5L;
    input.EnvHeight = 3.625L;
    input.Orientation = orientation;
    input.Position = position;
    input.ReturnLines = {u"Ann Sender", u"1 Low Road", u"Leeds"};
    input.RecipientLines = {u"Bob Receiver", u"22 High Street", u"Flat 3", u"York"};
    input.Instruction = u"Do Not Fold";
    return input;
}

FakeMeasurer workedMeasurer()
{
    FakeMeasurer measurer;
    measurer.widths = {
        {u"Bob Receiver", 700}, {u"22 High Street", 900}, {u"Flat 3", 300}, {u"York", 250}};
    return measurer;
}

struct ExampleRow {
    const char* name;
    FeedOrientation orientation;
    FeedPosition position;
    PageOrientation page;
    std::int32_t retX, retY, instrY, addrX, addrY;
};

void PrintTo(const ExampleRow& row, std::ostream* out)
{
    *out << row.name;
}

class WorkedExample : public ::testing::TestWithParam<ExampleRow> {};

TEST_P(WorkedExample, PlacesEachBlockAsTheRowSays)
{
    const ExampleRow& row = GetParam();
    FakeMeasurer measurer = workedMeasurer();
    const EnvelopeLayout layout =
        layOutEnvelope(workedExample(row.orientation, row.position), measurer);

    EXPECT_EQ(layout.Orientation, row.page);
    const auto R = TextFontKind::Return;
    const auto A = TextFontKind::Recipient;
    const std::vector<TTextDraw> expected{
        {R, row.retX, row.retY, u"Ann Sender"},
        {R, row.retX, row.retY + 50, u"1 Low Road"},
        {R, row.retX, row.retY + 100, u"Leeds"},
        {R, row.retX, row.instrY, u"Do Not Fold"},
        {A, row.addrX, row.addrY, u"Bob Receiver"},
        {A, row.addrX, row.addrY + 60, u"22 High Street"},
        {A, row.addrX, row.addrY + 120, u"Flat 3"},
        {A, row.addrX, row.addrY + 180, u"York"},
    };
    EXPECT_EQ(layout.Draws, expected);
}

INSTANTIATE_TEST_SUITE_P(
    AllFeeds, WorkedExample,
    ::testing::Values(ExampleRow{"VerticalRight", FeedOrientation::Vertical, FeedPosition::Right,
                                 PageOrientation::Landscape, 37, 0, 913, 525, 349},
                      ExampleRow{"VerticalCenter", FeedOrientation::Vertical, FeedPosition::Center,
                                 PageOrientation::Landscape, 37, 693, 1681, 525, 1080},
                      ExampleRow{"VerticalLeft", FeedOrientation::Vertical, FeedPosition::Left,
                                 PageOrientation::Landscape, 37, 1424, 2337, 525, 1811},
                      ExampleRow{"HorizontalRight", FeedOrientation::Horizontal,
                                 FeedPosition::Right, PageOrientation::Portrait, 562, 37, 1025,
                                 1087, 424},
                      ExampleRow{"HorizontalCenter", FeedOrientation::Horizontal,
                                 FeedPosition::Center, PageOrientation::Portrait, 262, 37, 1025,
                                 787, 424},
                      ExampleRow{"HorizontalLeft", FeedOrientation::Horizontal, FeedPosition::Left,
                                 PageOrientation::Portrait, 37, 37, 1025, 637, 424}),
    byRowName);

TEST(EnvelopeLayout, HorizontalCenterDrawsTheEightOperationsOfTheExample)
{
    FakeMeasurer measurer = workedMeasurer();
    const EnvelopeLayout layout =
        layOutEnvelope(workedExample(FeedOrientation::Horizontal, FeedPosition::Center), measurer);

    const auto R = TextFontKind::Return;
    const auto A = TextFontKind::Recipient;
    EXPECT_EQ(layout.Orientation, PageOrientation::Portrait);
    EXPECT_EQ(layout.Draws, (std::vector<TTextDraw>{
                                {R, 262, 37, u"Ann Sender"},
                                {R, 262, 87, u"1 Low Road"},
                                {R, 262, 137, u"Leeds"},
                                {R, 262, 1025, u"Do Not Fold"},
                                {A, 787, 424, u"Bob Receiver"},
                                {A, 787, 484, u"22 High Street"},
                                {A, 787, 544, u"Flat 3"},
                                {A, 787, 604, u"York"},
                            }));
    // Every recipient line is measured, in the recipient font, and no other text is.
    ASSERT_EQ(measurer.widthCalls.size(), 4u);
    for (const auto& [font, text] : measurer.widthCalls)
        EXPECT_EQ(font, A);
}

TEST(EnvelopeLayout, RoundsTheSizeInDotsToTheEvenNeighbourOnATie)
{
    struct Case {
        long double inches;
        std::int32_t dpi;
        std::int32_t dots;
    };
    for (const Case& c : {Case{3.625L, 300, 1088}, Case{3.875L, 300, 1162}, Case{4.125L, 300, 1238},
                          Case{6.5L, 300, 1950}, Case{-3.875L, 300, -1162}, Case{0.0L, 600, 0},
                          Case{1.0L / 3, 300, 100}, Case{0.50000001L, 1, 1}}) {
        SCOPED_TRACE(double(c.inches));
        EXPECT_EQ(roundToDots(c.inches, c.dpi), c.dots);
    }
    // The size reaches the envelope as it is stored: 3.875 is exact in the settings record.
    FakeMeasurer measurer;
    EnvelopeInput input = workedExample(FeedOrientation::Horizontal, FeedPosition::Left);
    input.EnvHeight = 3.875L;
    EXPECT_EQ(deriveValues(input.Metrics, input.EnvWidth, input.EnvHeight, input.Orientation)
                  .EnvHeightDots,
              1162);
    // The instruction line sits two return lines above the envelope's lower edge.
    EXPECT_EQ(layOutEnvelope(input, measurer).Draws.at(3).Y, 37 + 1162 - 100);
}

TEST(EnvelopeLayout, SizeWhoseDotsDoNotFitIn32BitsOverflows)
{
    EXPECT_THROW(roundToDots(1e7L, 300), platform::EOverflow);
    EXPECT_THROW(roundToDots(-1e7L, 300), platform::EOverflow);
    FakeMeasurer measurer;
    EnvelopeInput input = workedExample(FeedOrientation::Vertical, FeedPosition::Right);
    input.EnvWidth = 1e30L;
    EXPECT_THROW(layOutEnvelope(input, measurer), platform::EOverflow);
}

TEST(EnvelopeLayout, VerticalFeedTakesEachSidesDotsFromTheOtherAxis)
{
    // 600 dots across, 300 down: in the Vertical feed the envelope's width takes DpiY and its
    // height DpiX, and the return block's x is the y margin.
    FakeMeasurer measurer = workedMeasurer();
    EnvelopeInput input = workedExample(FeedOrientation::Vertical, FeedPosition::Right);
    input.Metrics = {600, 300, 150, 6300, 2400};

    const TDerivedValues derived =
        deriveValues(input.Metrics, input.EnvWidth, input.EnvHeight, input.Orientation);
    EXPECT_EQ(derived.MarginX, 75);
    EXPECT_EQ(derived.MarginY, 37);
    EXPECT_EQ(derived.EnvWidthDots, 1950);  // 6.5 x 300
    EXPECT_EQ(derived.EnvHeightDots, 2175); // 3.625 x 600

    const EnvelopeLayout layout = layOutEnvelope(input, measurer);
    EXPECT_EQ(layout.Draws.at(0), (TTextDraw{TextFontKind::Return, 37, 0, u"Ann Sender"}));
    EXPECT_EQ(layout.Draws.at(3).Y, 2175 - 150 - 100);
    // (1950 - 900) div 2, and 2175 div 2 - 240 div 2 - 150
    EXPECT_EQ(layout.Draws.at(4).X, 525);
    EXPECT_EQ(layout.Draws.at(4).Y, 1087 - 120 - 150);

    const TDerivedValues horizontal =
        deriveValues(input.Metrics, input.EnvWidth, input.EnvHeight, FeedOrientation::Horizontal);
    EXPECT_EQ(horizontal.EnvWidthDots, 3900);  // 6.5 x 600
    EXPECT_EQ(horizontal.EnvHeightDots, 1088); // 3.625 x 300
}

TEST(EnvelopeLayout, EmptyLinesAreSkippedButTheRecipientBlockIsCentredOnAllLines)
{
    FakeMeasurer measurer = workedMeasurer();
    EnvelopeInput input = workedExample(FeedOrientation::Horizontal, FeedPosition::Center);
    input.ReturnLines = {u"Ann Sender", u"", u"Leeds"};
    input.RecipientLines = {u"Bob Receiver", u"", u"22 High Street", u"York"};
    const EnvelopeLayout layout = layOutEnvelope(input, measurer);

    const auto R = TextFontKind::Return;
    const auto A = TextFontKind::Recipient;
    EXPECT_EQ(layout.Draws, (std::vector<TTextDraw>{
                                {R, 262, 37, u"Ann Sender"},
                                {R, 262, 87, u"Leeds"},
                                {R, 262, 1025, u"Do Not Fold"},
                                {A, 787, 424, u"Bob Receiver"},
                                {A, 787, 484, u"22 High Street"},
                                {A, 787, 544, u"York"},
                            }));
    // The empty line is measured too (as 0) and counts toward the block's height.
    EXPECT_EQ(measurer.widthCalls.size(), 4u);
}

TEST(EnvelopeLayout, LinesOfSpacesAreNotEmpty)
{
    FakeMeasurer measurer = workedMeasurer();
    EnvelopeInput input = workedExample(FeedOrientation::Horizontal, FeedPosition::Left);
    input.ReturnLines = {u"Ann Sender", u"  ", u"Leeds"};
    const EnvelopeLayout layout = layOutEnvelope(input, measurer);
    EXPECT_EQ(layout.Draws.at(1), (TTextDraw{TextFontKind::Return, 37, 87, u"  "}));
    EXPECT_EQ(layout.Draws.at(2).Y, 137);
}

TEST(EnvelopeLayout, EmptyRecipientTextStillDrawsTheReturnBlockAndInstruction)
{
    FakeMeasurer measurer = workedMeasurer();
    EnvelopeInput input = workedExample(FeedOrientation::Horizontal, FeedPosition::Center);
    input.RecipientLines.clear();
    input.Instruction.clear();
    const EnvelopeLayout layout = layOutEnvelope(input, measurer);

    ASSERT_EQ(layout.Draws.size(), 4u);
    // The empty instruction is still issued, at its place.
    EXPECT_EQ(layout.Draws.at(3), (TTextDraw{TextFontKind::Return, 262, 1025, u""}));
    EXPECT_TRUE(measurer.widthCalls.empty());
    // With no lines the recipient block would start at the envelope's middle.
    const TDerivedValues derived =
        deriveValues(input.Metrics, input.EnvWidth, input.EnvHeight, input.Orientation);
    EXPECT_EQ(WidestAddrLine({}, measurer), 0);
    const TAddressPlace place =
        PlaceAddress(input.Orientation, input.Position, input.Metrics, derived, 0, 60, 0);
    EXPECT_EQ(place.AddrX, 1200 + 37);
    EXPECT_EQ(place.AddrY, 544);
}

TEST(EnvelopeLayout, EveryLineIsDrawnBeyondTheSevenOfAnAddressRecord)
{
    FakeMeasurer measurer;
    EnvelopeInput input = workedExample(FeedOrientation::Horizontal, FeedPosition::Left);
    input.ReturnLines.clear();
    input.RecipientLines.clear();
    for (int i = 0; i < 10; ++i) {
        input.ReturnLines.push_back(u"R" + std::u16string(1, char16_t(u'0' + i)));
        input.RecipientLines.push_back(u"A" + std::u16string(1, char16_t(u'0' + i)));
    }
    const EnvelopeLayout layout = layOutEnvelope(input, measurer);

    ASSERT_EQ(layout.Draws.size(), 21u);
    EXPECT_EQ(layout.Draws.at(9).Y, 37 + 9 * 50);
    // H = 600: (1088 - 600) div 2 = 244
    EXPECT_EQ(layout.Draws.at(11).Y, 244);
    EXPECT_EQ(layout.Draws.at(20),
              (TTextDraw{TextFontKind::Recipient, 975 + 37 + 75, 244 + 9 * 60, u"A9"}));
}

TEST(EnvelopeLayout, InstructionIsInTheReturnFontWhateverTheRecipientFont)
{
    FakeMeasurer measurer = workedMeasurer();
    measurer.returnHeight = 20;
    measurer.recipientHeight = 90;
    const EnvelopeLayout layout =
        layOutEnvelope(workedExample(FeedOrientation::Vertical, FeedPosition::Center), measurer);
    const TTextDraw& instruction = layout.Draws.at(3);
    EXPECT_EQ(instruction.Font, TextFontKind::Return);
    EXPECT_EQ(instruction.Y, 693 + 1088 - 40);
    // The recipient block: 1200 - 360 div 2
    EXPECT_EQ(layout.Draws.at(4).Y, 1200 - 180);
    EXPECT_EQ(layout.Draws.at(5).Y, 1200 - 180 + 90);
}

TEST(EnvelopeLayout, HalvesTruncateTowardZeroWhereTheFormulasPlaceThem)
{
    // A recipient line wider than the envelope: (1950 - 2051) div 2 = -50, not -51.
    FakeMeasurer measurer;
    measurer.widths = {{u"A very long line", 2051}};
    EnvelopeInput input = workedExample(FeedOrientation::Vertical, FeedPosition::Right);
    input.RecipientLines = {u"A very long line"};
    const EnvelopeLayout layout = layOutEnvelope(input, measurer);
    EXPECT_EQ(layout.Draws.back().X, -50);

    // Three recipient lines of 61 dots: H = 183, and each half is taken on its own where
    // the rows divide separately: 544 - 91 - 75 here, but (1088 - 183) div 2 in Horizontal.
    FakeMeasurer odd;
    odd.recipientHeight = 61;
    input.RecipientLines = {u"a", u"b", u"c"};
    EXPECT_EQ(layOutEnvelope(input, odd).Draws.at(4).Y, 544 - 91 - 75);
    input.Orientation = FeedOrientation::Horizontal;
    input.Metrics = {300, 300, 75, 2401, 3150};
    input.Position = FeedPosition::Center;
    const EnvelopeLayout horizontal = layOutEnvelope(input, odd);
    EXPECT_EQ(horizontal.Draws.at(4).Y, 452);
    // RetX: 2401 div 2 + 37 - 1950 div 2
    EXPECT_EQ(horizontal.Draws.at(0).X, 1200 + 37 - 975);
}

TEST(EnvelopeLayout, ArithmeticWrapsAt32BitsInsteadOfFailing)
{
    FakeMeasurer measurer;
    measurer.recipientHeight = 0x40000000;
    EnvelopeInput input = workedExample(FeedOrientation::Horizontal, FeedPosition::Left);
    input.RecipientLines = {u"a", u"b", u"c", u"d"};
    // H = 4 x 2^30 wraps to 0.
    EXPECT_EQ(layOutEnvelope(input, measurer).Draws.at(4).Y, 544);
}

} // namespace
