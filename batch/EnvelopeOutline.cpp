// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/EnvelopeOutline.h"

namespace batch {

TDotRect envelopeOutline(const envelope::TPrinterMetrics& metrics, long double envWidth,
                         long double envHeight, envelope::FeedOrientation orientation,
                         envelope::FeedPosition position)
{
    const envelope::TDerivedValues derived =
        envelope::deriveValues(metrics, envWidth, envHeight, orientation);
    const envelope::TAddressPlace corner = envelope::PlaceAddress(
        orientation, position, metrics, derived, 1, derived.EnvHeightDots, derived.EnvWidthDots);
    return {corner.AddrX, corner.AddrY, derived.EnvWidthDots, derived.EnvHeightDots};
}

} // namespace batch
