// SPDX-License-Identifier: GPL-3.0-or-later
#include "size/NumberText.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace size {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Moves `pos` past the digits at it and returns them.
std::string_view takeDigits(std::string_view text, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return text.substr(start, pos - start);
}

std::string_view trimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Checks the grammar and spells the number the way strtold reads it in the C locale, or
// returns nothing when the text is not a number.
std::optional<std::string> canonicalForm(std::string_view text)
{
    text = trimBlanks(text);
    std::size_t pos = 0;
    std::string out;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        out += text[pos++];

    const std::string_view whole = takeDigits(text, pos);
    bool separator = false;
    std::string_view fraction;
    if (pos < text.size() && text[pos] == '.') {
        separator = true;
        ++pos;
        fraction = takeDigits(text, pos);
    }
    if (whole.empty() && fraction.empty() && !separator)
        return std::nullopt;
    out += whole.empty() ? std::string_view("0") : whole;
    out += '.';
    out += fraction;

    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        std::string sign;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            sign = text[pos++];
        const std::string_view exponent = takeDigits(text, pos);
        if (!exponent.empty()) {
            out += 'e';
            out += sign;
            out += exponent;
        }
    }
    if (pos != text.size())
        return std::nullopt;
    return out;
}

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

std::optional<long double> readNumber(std::string_view text)
{
    const std::optional<std::string> canonical = canonicalForm(text);
    if (!canonical)
        return std::nullopt;
    errno = 0;
    const long double value = strtold_l(canonical->c_str(), nullptr, cLocale());
    if (errno == ERANGE && std::isinf(value))
        return std::nullopt;
    return value;
}

long double textToFloat(std::string_view text)
{
    if (const std::optional<long double> value = readNumber(text))
        return *value;
    throw platform::EConvertError::invalidFloat(text);
}

} // namespace size
