// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

namespace platform {

// The light colours that the pages' black and navy texts were chosen for: Qt's own light
// palette, every colour set, so that a dark desktop theme does not put dark backgrounds
// behind them.
QPalette lightPalette();

} // namespace platform
