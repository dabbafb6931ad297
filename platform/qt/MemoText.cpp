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

QColor colorFromValue(std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    if ((v & 0xFF000000u) != 0)
        return Qt::black;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

std::int32_t valueFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return std::int32_t(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}

} // namespace platform
