// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/FontStyle.h"

#include <QColor>
#include <QString>

#include <cstdint>

class QFont;

namespace platform {

// The font of an address page's text box, as the settings record and the print run see
// it: face name, size in points, colour as a 0x00BBGGRR value, style bits (FontStyleBit).
struct TextFont {
    QString name;
    int size = 0;
    std::int32_t color = 0;
    std::uint8_t style = 0;
    bool operator==(const TextFont&) const = default;
};

// Sets bold, italic, underline and strike-out of `font` as the style bits say; the memo and
// the printer both take a font record's style through this.
void applyFontStyle(QFont& font, std::uint8_t style);

// The colour of a stored colour value. Values that are not explicit colours (a system
// colour, from a settings record of another program's making) show as black.
QColor colorFromValue(std::int32_t value);
std::int32_t valueFromColor(const QColor& color);

} // namespace platform
