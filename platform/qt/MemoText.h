// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {

// The font of an address page's text box, as the settings record and the print run see
// it: face name, size in points, colour as a 0x00BBGGRR value, style bits (bold, italic,
// underline, strike-out).
struct TextFont {
    QString name;
    int size = 0;
    std::int32_t color = 0;
    std::uint8_t style = 0;
    bool operator==(const TextFont&) const = default;
};

// The lines of a text box: an empty text has none, and an empty last line after a final
// line break is not a line; an empty line anywhere else is.
QStringList memoLines(const QString& text);

// The colour of a stored colour value. Values that are not explicit colours (a system
// colour, from a settings record of another program's making) show as black.
QColor colorFromValue(std::int32_t value);
std::int32_t valueFromColor(const QColor& color);

} // namespace platform
