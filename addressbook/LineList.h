// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace addressbook {

// A list of texts kept back to back in one buffer: the first lines of a book of many
// thousand records cost two allocations, not one per line.
class LineList {
public:
    void reserve(std::size_t lines, std::size_t bytes)
    {
        ends_.reserve(lines);
        bytes_.reserve(bytes);
    }
    void push_back(std::string_view text)
    {
        bytes_.append(text);
        ends_.push_back(bytes_.size());
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(bytes_).substr(begin, ends_[i] - begin);
    }

    std::vector<std::string> strings() const
    {
        std::vector<std::string> texts;
        texts.reserve(size());
        for (std::size_t i = 0; i < size(); ++i)
            texts.emplace_back((*this)[i]);
        return texts;
    }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
};

} // namespace addressbook
