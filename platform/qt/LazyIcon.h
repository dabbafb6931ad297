// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

#include <functional>

namespace platform {

// An icon that `make` makes when the icon is first drawn or asked for its sizes; until then
// it costs nothing, so that a window not yet on show draws or reads no picture for it. Copies
// of the icon share what was made, and it then behaves as the icon that `make` gave. The icon
// is never null: `make` gives pictures.
QIcon lazyIcon(std::function<QIcon()> make);

} // namespace platform
