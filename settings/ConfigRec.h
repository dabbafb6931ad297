// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/CountedText.h"
#include "platform/core/FontStyle.h"
#include "settings/Real6.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace settings {

static_assert(std::endian::native == std::endian::little,
              "the records are stored as they are held in memory, little-endian");

#pragma pack(push, 1)

struct TFontRec {
    platform::CountedText<31> Name;
    std::uint8_t Style; // platform::FontStyleBit: bold, italic, underline, strike-out
    std::uint8_t Reserved[3];
    std::int32_t Color; // red in bits 0-7, green 8-15, blue 16-23
    std::int32_t Size;  // points
};

struct TConfigRec {
    Real6 EnvWidth;  // the long side, inches
    Real6 EnvHeight; // the short side, inches
    TFontRec AddrFont;
    TFontRec RetFont;
    std::int32_t RetRecNo;
    std::int32_t AddrRecNo;
    std::int32_t FeedOrientation; // 0 Vertical, 1 Horizontal
    std::int32_t FeedPosition;    // 0 Right, 1 Center, 2 Left
    std::int32_t SizeIndex;       // catalogue entry, -1 for none
};

#pragma pack(pop)

static_assert(sizeof(TFontRec) == 44);
static_assert(offsetof(TFontRec, Name) == 0);
static_assert(offsetof(TFontRec, Style) == 32);
static_assert(offsetof(TFontRec, Color) == 36);
static_assert(offsetof(TFontRec, Size) == 40);

static_assert(sizeof(TConfigRec) == 120);
static_assert(offsetof(TConfigRec, EnvWidth) == 0);
static_assert(offsetof(TConfigRec, EnvHeight) == 6);
static_assert(offsetof(TConfigRec, AddrFont) == 12);
static_assert(offsetof(TConfigRec, RetFont) == 56);
static_assert(offsetof(TConfigRec, RetRecNo) == 100);
static_assert(offsetof(TConfigRec, AddrRecNo) == 104);
static_assert(offsetof(TConfigRec, FeedOrientation) == 108);
static_assert(offsetof(TConfigRec, FeedPosition) == 112);
static_assert(offsetof(TConfigRec, SizeIndex) == 116);

// Sets the default fields and nothing else: the bytes without value keep what they held.
void ApplyDefaults(TConfigRec& config);

} // namespace settings
