// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Cp1252.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// 0x80 to 0x9F; the five bytes that Windows-1252 leaves undefined map to the C1 controls of
// the same number, as Windows itself does, so that they survive a round trip.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    const auto it = std::find(high.begin(), high.end(), c);
    return it != high.end() ? static_cast<char>(0x80 + (it - high.begin())) : '?';
}

} // namespace

std::string encodeCp1252(std::u16string_view text)
{
    std::string bytes(text.size(), '\0');
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate pair is one character outside the set: one "?".
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        bytes[n++] = encodeOne(c);
    }
    bytes.resize(n);
    return bytes;
}

std::u16string decodeCp1252(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text.push_back(u >= 0x80 && u < 0xA0 ? high[u - 0x80] : char16_t(u));
    }
    return text;
}

} // namespace platform
