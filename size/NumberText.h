// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace size {

// Reads a whole text (UTF-8) as a number of the working real type (the 80-bit extended
// format): blanks before and after, an optional sign, digits with an optional full stop and
// more digits, an optional exponent ("E" or "e", an optional sign, digits). The full stop is
// the decimal separator whatever the regional settings, so the catalogue texts always read.
//
// A lone full stop reads as zero and an exponent letter without digits as no exponent, so
// that ".5" and "1e5" can be typed one character at a time under live validation. A value
// beyond the extended range does not read; one too small for it reads as the nearest
// value, down to zero.
std::optional<long double> readNumber(std::string_view text);

// As readNumber, raising platform::EConvertError ("'<text>' is not a valid floating point
// value") when the text does not read.
long double textToFloat(std::string_view text);

} // namespace size
