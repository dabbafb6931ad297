// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform {

// A text field of fixed capacity: one length byte, then the characters, no terminator.
template <std::size_t Capacity> struct CountedText {
    std::uint8_t Length;
    char Chars[Capacity];

    static constexpr std::size_t capacity = Capacity;

    // A damaged length byte above the capacity is read as the whole field, never past it.
    std::size_t length() const { return std::min<std::size_t>(Length, Capacity); }
    std::string text() const { return std::string(Chars, length()); }

    // Stores the first Capacity bytes of `text`; the bytes after them keep what they held.
    void assign(std::string_view text)
    {
        const std::size_t n = std::min(text.size(), Capacity);
        Length = static_cast<std::uint8_t>(n);
        std::memcpy(Chars, text.data(), n);
    }
};

} // namespace platform
