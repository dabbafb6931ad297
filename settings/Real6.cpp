// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Real6.h"

#include "platform/core/Errors.h"

#include <cmath>

namespace settings {

namespace {
constexpr int bias = 129;
constexpr int fractionBits = 39;
constexpr std::uint64_t hiddenBit = std::uint64_t(1) << fractionBits;
} // namespace

long double DecodeReal6(const Real6& field)
{
    const auto& b = field.Bytes;
    if (b[0] == 0)
        return 0.0L;
    std::uint64_t fraction = 0;
    for (int i = 5; i >= 1; --i)
        fraction = (fraction << 8) | b[i];
    const bool negative = fraction & (std::uint64_t(1) << fractionBits);
    fraction &= hiddenBit - 1;
    const long double magnitude =
        std::ldexp(static_cast<long double>(hiddenBit + fraction), b[0] - bias - fractionBits);
    return negative ? -magnitude : magnitude;
}

void EncodeReal6(long double value, Real6& field)
{
    if (value == 0.0L) {
        field.Bytes = {};
        return;
    }
    if (!std::isfinite(value))
        throw platform::EOverflow();

    int exponent = 0;
    const long double m = std::frexp(std::fabs(value), &exponent); // 0.5 <= m < 1
    int k = exponent - 1;
    const long double scaled = std::ldexp(m, fractionBits + 1); // [2^39, 2^40), exact
    std::uint64_t significand = static_cast<std::uint64_t>(scaled);
    if (scaled - static_cast<long double>(significand) >= 0.5L)
        ++significand;
    if (significand == hiddenBit << 1) {
        significand = hiddenBit;
        ++k;
    }

    const int e = k + bias;
    if (e <= 0) {
        field.Bytes = {};
        return;
    }
    if (e >= 256)
        throw platform::EOverflow();

    std::uint64_t fraction = significand - hiddenBit;
    Real6 encoded{};
    encoded.Bytes[0] = static_cast<std::uint8_t>(e);
    for (int i = 1; i <= 5; ++i, fraction >>= 8)
        encoded.Bytes[i] = static_cast<std::uint8_t>(fraction & 0xFF);
    if (value < 0)
        encoded.Bytes[5] |= 0x80;
    field = encoded;
}

} // namespace settings
