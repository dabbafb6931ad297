// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/AddrBook.h"

#include "platform/core/Errors.h"
#include "platform/core/RecordFile.h"
#include "platform/core/SharingLock.h"

#include <algorithm>
#include <memory>

namespace addressbook {

namespace {

using platform::RecordFile;

// Records per transfer when a whole book is read or copied: few system calls for a book of
// many thousand records, and a buffer that stays in the processor's cache.
constexpr std::int32_t chunkRecords = 1024;

// Reads `count` records from the file's position on, chunk by chunk, handing each chunk to
// `take` as (first record, number of records, index of the first record).
template <typename Take> void readChunks(RecordFile& file, std::int32_t count, Take take)
{
    // Every byte of a chunk is read before it is looked at, so the buffer is not cleared.
    const auto buffer =
        std::make_unique_for_overwrite<TAddrRec[]>(std::size_t(std::clamp(count, 0, chunkRecords)));
    for (std::int32_t start = 0; start < count; start += chunkRecords) {
        const std::int32_t n = std::min(chunkRecords, count - start);
        file.readMany(buffer.get(), n);
        take(buffer.get(), n, start);
    }
}

// Room for the first lines of `count` records of an ordinary length.
LineList listFor(std::int32_t count)
{
    LineList lines;
    lines.reserve(std::size_t(count), std::size_t(count) * 24);
    return lines;
}

void collectFirstLines(LineList& lines, const TAddrRec* records, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        lines.push_back(std::string_view(records[i].Line1.Chars, records[i].Line1.length()));
}

LineList readFirstLines(RecordFile& file, std::int32_t count)
{
    LineList lines = listFor(count);
    readChunks(file, count, [&lines](const TAddrRec* records, std::int32_t n, std::int32_t) {
        collectFirstLines(lines, records, n);
    });
    return lines;
}

} // namespace

bool Exists(const std::string& book)
{
    return RecordFile::exists(book);
}

std::int32_t RecordCount(const std::string& book)
{
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = file.size();
    file.close();
    return count;
}

TAddrRec ReadRecord(const std::string& book, std::int32_t index)
{
    RecordFile file(book, addrRecSize);
    file.reset();
    TAddrRec record{};
    file.seek(index);
    file.read(&record);
    file.close();
    return record;
}

LineList FirstLines(const std::string& book)
{
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = file.size();
    LineList lines = readFirstLines(file, count);
    file.close();
    return lines;
}

AppendResult AppendRecord(const std::string& book, const TAddrRec& record,
                          const std::function<void(std::int32_t)>& indexKnown)
{
    // One lock for the whole append, so that no other copy of the program comes between the
    // creation of a new book and the write.
    platform::SharingLock lock;
    RecordFile file(book, addrRecSize);
    if (!RecordFile::exists(book)) {
        file.rewrite();
        file.close();
    }
    file.reset();
    file.seek(file.size());
    const std::int32_t index = file.position();
    if (indexKnown)
        indexKnown(index);
    file.write(&record);
    file.flush();
    file.seek(0);
    AppendResult result{index, readFirstLines(file, index + 1)};
    file.close();
    return result;
}

LineList DeleteRecord(const std::string& book, std::int32_t index)
{
    // Held until the renamed book is on the disk: no other copy of the program may open the
    // book or the scratch file in between.
    platform::SharingLock lock;
    RecordFile scratch(scratchFileName, addrRecSize);
    scratch.rewrite();
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = file.size();

    // The remaining records' first lines are taken as the records are copied: they are the
    // bytes that the scratch file receives.
    LineList remaining = listFor(count);
    readChunks(file, count, [&](const TAddrRec* records, std::int32_t n, std::int32_t start) {
        // The records of this chunk before and after the deleted one, copied byte for byte.
        const auto cut = std::int32_t(std::clamp<std::int64_t>(std::int64_t(index) - start, 0, n));
        const std::int32_t resume = index >= start && index - start < n ? cut + 1 : cut;
        for (const auto& [from, to] : {std::pair{0, cut}, std::pair{resume, n}}) {
            if (to > from) {
                scratch.writeMany(records + from, to - from);
                collectFirstLines(remaining, records + from, to - from);
            }
        }
    });

    scratch.flush();
    file.close();
    scratch.close();
    RecordFile::rename(scratchFileName, book);
    // From the rename on, the new book is the book. A directory flush that fails now is not
    // raised: the page would take the delete for failed and keep the deleted record as its
    // current one, and the next Del Addr would take the record after it. Should the rename
    // not reach the disk, a power cut brings back the old book whole.
    try {
        RecordFile::flushDirectory();
    } catch (const platform::EInOutError&) {
    }
    return remaining;
}

} // namespace addressbook
