// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/EnvelopeLayout.h"

#include "platform/core/Errors.h"

#include <cmath>
#include <limits>

namespace print {

namespace {

// A value in dots with the machine's 32-bit arithmetic: sums and products wrap instead of
// being undefined, and div truncates toward zero.
struct Dots {
    std::int32_t v;
    Dots(std::int32_t value)
        : v(value)
    {
    }
};

Dots wrap(std::uint32_t bits)
{
    return Dots(static_cast<std::int32_t>(bits));
}

Dots operator+(Dots a, Dots b)
{
    return wrap(std::uint32_t(a.v) + std::uint32_t(b.v));
}

Dots operator-(Dots a, Dots b)
{
    return wrap(std::uint32_t(a.v) - std::uint32_t(b.v));
}

Dots operator*(Dots a, Dots b)
{
    return wrap(std::uint32_t(a.v) * std::uint32_t(b.v));
}

Dots div(Dots a, std::int32_t divisor)
{
    return Dots(a.v / divisor);
}

long double roundHalfEven(long double x)
{
    const long double below = std::floor(x);
    const long double fraction = x - below; // exact
    if (fraction > 0.5L)
        return below + 1;
    if (fraction < 0.5L)
        return below;
    return std::fmod(below, 2.0L) == 0 ? below : below + 1;
}

void drawLines(std::vector<TTextDraw>& draws, TextFontKind font, std::int32_t x, Dots y,
               std::int32_t lineHeight, const std::vector<std::u16string>& lines)
{
    for (const std::u16string& line : lines) {
        if (line.empty())
            continue;
        draws.push_back({font, x, y.v, line});
        y = y + lineHeight;
    }
}

} // namespace

PageOrientation pageOrientationFor(FeedOrientation orientation)
{
    return orientation == FeedOrientation::Vertical ? PageOrientation::Landscape
                                                    : PageOrientation::Portrait;
}

std::int32_t roundToDots(long double inches, std::int32_t dpi)
{
    const long double dots = roundHalfEven(inches * static_cast<long double>(dpi));
    if (!(dots >= std::numeric_limits<std::int32_t>::min() &&
          dots <= std::numeric_limits<std::int32_t>::max()))
        throw platform::EOverflow();
    return static_cast<std::int32_t>(dots);
}

TDerivedValues deriveValues(const TPrinterMetrics& metrics, long double envWidth,
                            long double envHeight, FeedOrientation orientation)
{
    TDerivedValues derived{};
    derived.MarginX = div(metrics.DpiX, 8).v;
    derived.MarginY = div(metrics.DpiY, 8).v;
    // Fed narrow side first, the envelope's width runs along the paper's y axis before the
    // page is turned to landscape, so each side takes the other axis's resolution.
    if (orientation == FeedOrientation::Vertical) {
        derived.EnvHeightDots = roundToDots(envHeight, metrics.DpiX);
        derived.EnvWidthDots = roundToDots(envWidth, metrics.DpiY);
    } else {
        derived.EnvHeightDots = roundToDots(envHeight, metrics.DpiY);
        derived.EnvWidthDots = roundToDots(envWidth, metrics.DpiX);
    }
    return derived;
}

TReturnPlace PlaceReturn(FeedOrientation orientation, FeedPosition position,
                         const TPrinterMetrics& metrics, const TDerivedValues& derived,
                         std::int32_t retLineHeight)
{
    const Dots marginX = derived.MarginX, marginY = derived.MarginY;
    const Dots envWidth = derived.EnvWidthDots, envHeight = derived.EnvHeightDots;
    const Dots offsetX = metrics.OffsetX, lineHeight = retLineHeight;
    const Dots pageWidth = metrics.PageWidth, pageHeight = metrics.PageHeight;
    const Dots twoLines = Dots(2) * lineHeight;

    Dots retX = 0, retY = 0, instrY = 0;
    if (orientation == FeedOrientation::Vertical) {
        retX = marginY;
        switch (position) {
        case FeedPosition::Right:
            retY = 0;
            instrY = envHeight - offsetX - twoLines;
            break;
        case FeedPosition::Center:
            retY = div(pageHeight, 2) + marginY - div(envHeight, 2);
            instrY = retY + envHeight - twoLines;
            break;
        case FeedPosition::Left:
            retY = pageHeight + marginY - envHeight + offsetX;
            instrY = retY + envHeight - twoLines - offsetX;
            break;
        }
    } else {
        switch (position) {
        case FeedPosition::Right:
            retX = pageWidth + marginX - envWidth + offsetX;
            break;
        case FeedPosition::Center:
            retX = div(pageWidth, 2) + marginX - div(envWidth, 2);
            break;
        case FeedPosition::Left:
            retX = marginX;
            break;
        }
        retY = marginY;
        instrY = retY + envHeight - twoLines;
    }
    return {retX.v, retY.v, instrY.v};
}

std::int32_t WidestAddrLine(const std::vector<std::u16string>& lines, TextMeasurer& measurer)
{
    std::int32_t widest = 0;
    for (const std::u16string& line : lines) {
        const std::int32_t width = measurer.textWidth(TextFontKind::Recipient, line);
        if (width > widest)
            widest = width;
    }
    return widest;
}

TAddressPlace PlaceAddress(FeedOrientation orientation, FeedPosition position,
                           const TPrinterMetrics& metrics, const TDerivedValues& derived,
                           std::int32_t addrLineCount, std::int32_t addrLineHeight,
                           std::int32_t addrWidest)
{
    const Dots marginX = derived.MarginX;
    const Dots envWidth = derived.EnvWidthDots, envHeight = derived.EnvHeightDots;
    const Dots offsetX = metrics.OffsetX, widest = addrWidest;
    const Dots pageWidth = metrics.PageWidth, pageHeight = metrics.PageHeight;
    const Dots blockHeight = Dots(addrLineCount) * addrLineHeight;

    Dots addrX = 0, addrY = 0;
    if (orientation == FeedOrientation::Vertical) {
        addrX = div(envWidth - widest, 2);
        switch (position) {
        case FeedPosition::Right:
            addrY = div(envHeight, 2) - div(blockHeight, 2) - offsetX;
            break;
        case FeedPosition::Center:
            addrY = div(pageHeight, 2) - div(blockHeight, 2);
            break;
        case FeedPosition::Left:
            addrY = pageHeight - div(blockHeight, 2) - div(envHeight, 2) + offsetX;
            break;
        }
    } else {
        switch (position) {
        case FeedPosition::Right:
            addrX = pageWidth + marginX - div(widest + envWidth, 2) + offsetX;
            break;
        case FeedPosition::Center:
            addrX = div(pageWidth - widest, 2) + marginX;
            break;
        case FeedPosition::Left:
            addrX = div(envWidth - widest, 2) + marginX + offsetX;
            break;
        }
        addrY = div(envHeight - blockHeight, 2);
    }
    return {addrX.v, addrY.v};
}

EnvelopeLayout layOutEnvelope(const EnvelopeInput& input, TextMeasurer& measurer)
{
    EnvelopeLayout layout{pageOrientationFor(input.Orientation), {}};
    const TDerivedValues derived =
        deriveValues(input.Metrics, input.EnvWidth, input.EnvHeight, input.Orientation);

    const std::int32_t retLineHeight = measurer.textHeight(TextFontKind::Return, u"X");
    const TReturnPlace ret =
        PlaceReturn(input.Orientation, input.Position, input.Metrics, derived, retLineHeight);
    drawLines(layout.Draws, TextFontKind::Return, ret.RetX, ret.RetY, retLineHeight,
              input.ReturnLines);
    layout.Draws.push_back({TextFontKind::Return, ret.RetX, ret.InstrY, input.Instruction});

    const std::int32_t addrLineHeight = measurer.textHeight(TextFontKind::Recipient, u"X");
    const auto addrLineCount = static_cast<std::int32_t>(input.RecipientLines.size());
    const TAddressPlace addr =
        PlaceAddress(input.Orientation, input.Position, input.Metrics, derived, addrLineCount,
                     addrLineHeight, WidestAddrLine(input.RecipientLines, measurer));
    drawLines(layout.Draws, TextFontKind::Recipient, addr.AddrX, addr.AddrY, addrLineHeight,
              input.RecipientLines);
    return layout;
}

} // namespace print
