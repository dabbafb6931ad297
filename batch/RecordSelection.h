// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace batch {

// A run of book records, from 0, both ends included.
struct IndexRange {
    std::int64_t first;
    std::int64_t last;
    bool operator==(const IndexRange&) const = default;
};

// Which records of a book to print: all of them, or record numbers and ranges of them as the
// address pages number them ("Record #1" is the first), in the order given: "1,3,7-12".
class RecordSelection {
public:
    // Raises a usage error for a text that is neither "all" nor such a list.
    static RecordSelection parse(const QString& text);
    static RecordSelection all();
    // One record, by its index from 0.
    static RecordSelection index(std::int64_t index);

    // The selected records of a book of `count` records, as index ranges in the order given.
    // A record past the end raises a failure that names the book.
    std::vector<IndexRange> resolve(std::int64_t count, const QString& book) const;

private:
    bool all_ = false;
    std::vector<IndexRange> numbers_; // record numbers, from 1
};

// The number of records in the ranges.
std::int64_t recordCount(const std::vector<IndexRange>& ranges);

} // namespace batch
