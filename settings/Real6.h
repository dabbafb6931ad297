// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace settings {

// Six-byte base-2 real: exponent byte biased by 129, 39 fraction bits with an implicit
// leading 1, the sign in the top bit of the last byte.
struct Real6 {
    std::array<std::uint8_t, 6> Bytes;
    bool operator==(const Real6&) const = default;
};
static_assert(sizeof(Real6) == 6);

// Never fails; an exponent byte of 0 is zero whatever the other bytes hold.
long double DecodeReal6(const Real6& field);

// Rounds to the nearest Real6 value, halves away from zero. A magnitude below 2^-128 is
// stored as zero; one of 2^127 or more raises EOverflow and leaves `field` unchanged.
void EncodeReal6(long double value, Real6& field);

} // namespace settings
