// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/EnvelopeOutline.h"

namespace batch {

TDotRect envelopeOutline(const print::TPrinterMetrics& metrics, long double envWidth,
                         long double envHeight, print::FeedOrientation orientation,
                         print::FeedPosition position)
{
    const print::TDerivedValues derived =
        print::deriveValues(metrics, envWidth, envHeight, orientation);
    const print::TAddressPlace corner = print::PlaceAddress(
        orientation, position, metrics, derived, 1, derived.EnvHeightDots, derived.EnvWidthDots);
    return {corner.AddrX, corner.AddrY, derived.EnvWidthDots, derived.EnvHeightDots};
}

} // namespace batch
