// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/RecordSelection.h"

#include "batch/BatchError.h"

#include <QRegularExpression>

#include <limits>

namespace batch {

namespace {

// A book holds at most as many records as a 32-bit index counts.
constexpr std::int64_t largestNumber = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void badSelection(const QString& text, const QString& why)
{
    usageError(QStringLiteral("--records \"%1\": %2").arg(text, why));
}

std::int64_t recordNumber(const QString& digits, const QString& text)
{
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok);
    if (!ok || number > largestNumber)
        badSelection(text, QStringLiteral("%1 is larger than any record number").arg(digits));
    if (number < 1)
        badSelection(text, QStringLiteral("record numbers start at 1"));
    return number;
}

} // namespace

RecordSelection RecordSelection::parse(const QString& text)
{
    if (text.trimmed().compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return all();

    static const QRegularExpression item(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+)\\s*)?$"));
    RecordSelection selection;
    const QStringList items = text.split(QLatin1Char(','));
    for (const QString& part : items) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            badSelection(text, QStringLiteral("give \"all\", or record numbers and ranges "
                                              "separated by commas, as in 1,3,7-12"));
        const std::int64_t first = recordNumber(m.captured(1), text);
        const std::int64_t last = m.hasCaptured(2) ? recordNumber(m.captured(2), text) : first;
        if (last < first)
            badSelection(text, QStringLiteral("the range %1 runs backwards: write it %2-%3")
                                   .arg(part.trimmed())
                                   .arg(last)
                                   .arg(first));
        selection.numbers_.push_back({first, last});
    }
    return selection;
}

RecordSelection RecordSelection::all()
{
    RecordSelection selection;
    selection.all_ = true;
    return selection;
}

RecordSelection RecordSelection::index(std::int64_t index)
{
    RecordSelection selection;
    selection.numbers_.push_back({index + 1, index + 1});
    return selection;
}

std::vector<IndexRange> RecordSelection::resolve(std::int64_t count, const QString& book) const
{
    if (all_)
        return count > 0 ? std::vector<IndexRange>{{0, count - 1}} : std::vector<IndexRange>{};
    std::vector<IndexRange> ranges;
    ranges.reserve(numbers_.size());
    for (const IndexRange& numbers : numbers_) {
        if (numbers.last > count) {
            const QString records =
                count == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(count);
            failWith(QStringLiteral("record #%1 is past the end of the address book \"%2\", "
                                    "which holds %3: choose records from 1 to %4")
                         .arg(numbers.first > count ? numbers.first : numbers.last)
                         .arg(book, records)
                         .arg(count));
        }
        ranges.push_back({numbers.first - 1, numbers.last - 1});
    }
    return ranges;
}

std::int64_t recordCount(const std::vector<IndexRange>& ranges)
{
    std::int64_t count = 0;
    for (const IndexRange& range : ranges)
        count += range.last - range.first + 1;
    return count;
}

} // namespace batch
