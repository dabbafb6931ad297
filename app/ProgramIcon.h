// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace app {

// The program's icon, the one that the desktop entry installs (data/postwain.svg), drawn at
// the sizes that window systems ask for.
QIcon programIcon();

} // namespace app
