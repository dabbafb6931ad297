// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/EnvelopeLayout.h"

#include <cstdint>

namespace batch {

struct TDotRect {
    std::int32_t X;
    std::int32_t Y;
    std::int32_t Width;
    std::int32_t Height;
    bool operator==(const TDotRect&) const = default;
};

// Where the layout puts the envelope on the page, in dots from the printable area's top left
// corner. The layout states one relation to the envelope exactly: it centres the recipient
// block on it. So the envelope is the block of the envelope's own size that PlaceAddress
// centres: its left edge is PlaceAddress's x for a block EnvWidthDots wide, its top edge
// PlaceAddress's y for one line EnvHeightDots high. The return block and the instruction line
// are placed by formulas of their own and need not lie inside it; the check says when not.
TDotRect envelopeOutline(const print::TPrinterMetrics& metrics, long double envWidth,
                         long double envHeight, print::FeedOrientation orientation,
                         print::FeedPosition position);

} // namespace batch
