// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The lines of a text box: an empty text has none, and an empty last line after a final
// line break is not a line; an empty line anywhere else is.
QStringList memoLines(const QString& text);

} // namespace platform
