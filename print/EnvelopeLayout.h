// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where the three text blocks of an envelope land on the printed page, in printer dots.
// Nothing here touches a printer: the measurements come in as values and through a
// TextMeasurer, and the result is the page orientation and the drawing operations in order.
namespace print {

// The printer's measurements. DpiX, DpiY and OffsetX are taken before the page orientation is
// set; PageWidth and PageHeight inside the open document, in the orientation set for it.
struct TPrinterMetrics {
    std::int32_t DpiX = 0;
    std::int32_t DpiY = 0;
    std::int32_t OffsetX = 0; // from the paper's left edge to the printable area
    std::int32_t PageWidth = 0;
    std::int32_t PageHeight = 0;
};

// The item indexes of the orientation page's two groups.
enum class FeedOrientation : std::int32_t { Vertical = 0, Horizontal = 1 };
enum class FeedPosition : std::int32_t { Right = 0, Center = 1, Left = 2 };

enum class PageOrientation { Portrait, Landscape };

// Which of the two address fonts a text is measured or drawn in.
enum class TextFontKind { Return, Recipient };

// One text to draw: (X, Y) is the top left corner of its cell, in dots from the top left
// corner of the printable area. Coordinates may lie outside it; the device clips.
struct TTextDraw {
    TextFontKind Font;
    std::int32_t X;
    std::int32_t Y;
    std::u16string Text;
    bool operator==(const TTextDraw&) const = default;
};

// Measures texts on the printer's surface with the given font selected; a measurement that
// fails counts as 0.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The full cell height of `text`.
    virtual std::int32_t textHeight(TextFontKind font, std::u16string_view text) = 0;
    virtual std::int32_t textWidth(TextFontKind font, std::u16string_view text) = 0;
};

struct EnvelopeInput {
    TPrinterMetrics Metrics;
    long double EnvWidth = 0;  // inches, along the page's x axis
    long double EnvHeight = 0; // inches, along the page's y axis
    FeedOrientation Orientation = FeedOrientation::Vertical;
    FeedPosition Position = FeedPosition::Right;
    std::vector<std::u16string> ReturnLines;
    std::vector<std::u16string> RecipientLines;
    std::u16string Instruction;
};

struct EnvelopeLayout {
    PageOrientation Orientation;
    std::vector<TTextDraw> Draws;
};

struct TDerivedValues {
    std::int32_t MarginX;
    std::int32_t MarginY;
    std::int32_t EnvWidthDots;
    std::int32_t EnvHeightDots;
};

struct TReturnPlace {
    std::int32_t RetX;
    std::int32_t RetY;
    std::int32_t InstrY;
};

struct TAddressPlace {
    std::int32_t AddrX;
    std::int32_t AddrY;
};

// Landscape for the Vertical feed, portrait for the Horizontal one.
PageOrientation pageOrientationFor(FeedOrientation orientation);

// `inches` times `dpi`, formed in extended precision and rounded to the nearest dot, a tie
// going to the even one. A result beyond 32 bits raises EOverflow.
std::int32_t roundToDots(long double inches, std::int32_t dpi);

// The margins and the envelope's size in dots. Raises EOverflow for a size whose dots do not
// fit in 32 bits; needs only the measurements taken before the document begins.
TDerivedValues deriveValues(const TPrinterMetrics& metrics, long double envWidth,
                            long double envHeight, FeedOrientation orientation);

TReturnPlace PlaceReturn(FeedOrientation orientation, FeedPosition position,
                         const TPrinterMetrics& metrics, const TDerivedValues& derived,
                         std::int32_t retLineHeight);

// The widest recipient line in the recipient font; 0 when there are none.
std::int32_t WidestAddrLine(const std::vector<std::u16string>& lines, TextMeasurer& measurer);

TAddressPlace PlaceAddress(FeedOrientation orientation, FeedPosition position,
                           const TPrinterMetrics& metrics, const TDerivedValues& derived,
                           std::int32_t addrLineCount, std::int32_t addrLineHeight,
                           std::int32_t addrWidest);

// The whole page: the return lines top to bottom, the instruction line (drawn even when
// empty), then the recipient lines. Empty lines are not drawn and take no room, though the
// recipient block is centred on all of its lines.
EnvelopeLayout layOutEnvelope(const EnvelopeInput& input, TextMeasurer& measurer);

} // namespace print
