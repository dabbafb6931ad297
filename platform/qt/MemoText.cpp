// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/MemoText.h"

namespace platform {

QStringList memoLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace platform
