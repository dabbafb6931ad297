// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/TextFont.h"

#include <QFont>

namespace platform {

void applyFontStyle(QFont& font, std::uint8_t style)
{
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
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
