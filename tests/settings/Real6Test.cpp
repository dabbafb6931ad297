// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Real6.h"
#include "platform/core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using settings::DecodeReal6;
using settings::EncodeReal6;
using settings::Real6;

namespace {

Real6 encoded(long double value)
{
    Real6 field{};
    EncodeReal6(value, field);
    return field;
}

std::string hex(const Real6& r)
{
    std::string s;
    char buf[4];
    for (auto b : r.Bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    s.pop_back();
    return s;
}

} // namespace

TEST(Real6, ValueTableBothWays)
{
    const std::pair<long double, const char*> table[] = {
        {6.5L, "83 00 00 00 00 50"},    {3.625L, "82 00 00 00 00 68"},
        {10.375L, "84 00 00 00 00 26"}, {4.125L, "83 00 00 00 00 04"},
        {1.0L, "81 00 00 00 00 00"},    {0.5L, "80 00 00 00 00 00"},
        {-2.0L, "82 00 00 00 00 80"},   {0.0L, "00 00 00 00 00 00"},
    };
    for (const auto& [value, bytes] : table) {
        EXPECT_EQ(hex(encoded(value)), bytes) << double(value);
        EXPECT_EQ(DecodeReal6(encoded(value)), value) << bytes;
    }
}

TEST(Real6, EncodeRoundsToTheNearestFortyBitValue)
{
    const std::pair<long double, const char*> table[] = {
        {0.1L, "7D CD CC CC CC 4C"},
        {-0.0L, "00 00 00 00 00 00"},
        {1e-39L, "00 00 00 00 00 00"}, // below 2^-128: zero, no error, no sign
        {-1e-39L, "00 00 00 00 00 00"},
        {3e-39L, "01 FF 27 1E AB 02"},
        {1e38L, "FF B5 50 99 76 16"},
        {std::ldexp(1.0L, -128), "01 00 00 00 00 00"},
        {std::ldexp(2.0L - std::ldexp(1.0L, -39), 126), "FF FF FF FF FF 7F"},
        // The first dropped bit set rounds up; a carry to 2 moves the exponent.
        {1.0L + std::ldexp(1.0L, -40), "81 01 00 00 00 00"},
        {1.0L + std::ldexp(1.0L, -41), "81 00 00 00 00 00"},
        {2.0L - std::ldexp(1.0L, -41), "82 00 00 00 00 00"},
    };
    for (const auto& [value, bytes] : table)
        EXPECT_EQ(hex(encoded(value)), bytes) << double(value);
}

TEST(Real6, OverflowRaisesAndLeavesTheFieldAlone)
{
    const long double tooLarge[] = {
        2e38L,
        -2e38L,
        std::ldexp(1.0L, 127),
        std::ldexp(2.0L - std::ldexp(1.0L, -40), 126), // carries to 2^127
        INFINITY,
    };
    for (const long double value : tooLarge) {
        Real6 field = encoded(6.5L);
        try {
            EncodeReal6(value, field);
            ADD_FAILURE() << "no overflow for " << double(value);
        } catch (const platform::EOverflow& e) {
            EXPECT_EQ(e.message(), "Floating point overflow");
        }
        EXPECT_EQ(hex(field), "83 00 00 00 00 50");
    }
}

TEST(Real6, DecodeIgnoresTheOtherBytesOfAZeroExponent)
{
    EXPECT_EQ(DecodeReal6(Real6{{0x00, 0x12, 0x34, 0x56, 0x78, 0x9A}}), 0.0L);
    EXPECT_EQ(DecodeReal6(Real6{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}),
              -std::ldexp(2.0L - std::ldexp(1.0L, -39), 126));
}

// decode(encode(x)) is the 40-bit value nearest to x, halves away from zero.
TEST(Real6, RoundTripGivesTheNearestFortyBitValue)
{
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-127, 126);
    for (int i = 0; i < 100000; ++i) {
        const long double x = std::ldexp(static_cast<long double>(mantissa(random)) +
                                             std::ldexp(static_cast<long double>(i % 7), -50),
                                         exponent(random)) *
                              (i % 2 ? -1 : 1);
        const long double got = DecodeReal6(encoded(x));
        int e = 0;
        std::frexp(x, &e);
        const long double ulp = std::ldexp(1.0L, e - 40);
        const long double error = std::fabs(got - x);
        ASSERT_LE(error, ulp / 2) << double(x);
        // The result is a multiple of the unit of the last kept bit.
        const long double units = got / ulp;
        ASSERT_EQ(units, std::round(units)) << double(x);
        if (error == ulp / 2) {
            ASSERT_GT(std::fabs(got), std::fabs(x)) << "a half rounds away from zero";
        }
    }
}
