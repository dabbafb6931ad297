// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace size {

// One catalogue size. The width is the long side and the height the short side, in inches,
// as the texts that the page puts into its edits.
struct TSizeEntry {
    const char* ListText;
    const char* WidthText;
    const char* HeightText;
};

inline constexpr int SizeCount = 11;

// The catalogue in list order; an entry's index is its row in the size list and the value
// kept in TConfigRec::SizeIndex.
extern const std::array<TSizeEntry, SizeCount> SizeCatalogue;

// The entry at `index`, or nothing when `index` is not a catalogue index (-1 for no
// selection, or a damaged stored index).
const TSizeEntry* sizeEntry(int index);

} // namespace size
