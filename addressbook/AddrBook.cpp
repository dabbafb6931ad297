// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/AddrBook.h"

#include "platform/core/Errors.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/RecordFile.h"
#include "platform/core/SharingLock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace addressbook {

namespace {

using platform::RecordFile;

// Records per transfer when a whole book is read or copied: as many as fit in 128 KiB, the
// buffer of coreutils' cat. Few system calls for a book of many thousand records, a buffer that
// stays in the processor's cache, and one that malloc takes from its heap: a larger one is
// mapped afresh for each operation, and faulting its pages in cost more than the reading.
constexpr std::int32_t chunkRecords = std::int32_t((128 * 1024) / sizeof(TAddrRec));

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

// The number of records of the open book, refused when it is, or with `adding` more records
// would be, above the largest book.
std::int32_t countOf(RecordFile& file, std::int64_t adding = 0)
{
    const std::int64_t count = file.size();
    if (count > maxBookRecords - adding)
        throw platform::EInOutError(platform::EInOutError::AccessDenied,
                                    "The address book \"" + file.name() + "\" is too large");
    return std::int32_t(count);
}

bool sameRecord(const TAddrRec& a, const TAddrRec& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The scratch file, written whole and flushed, takes the book's place. The rename is the
// commit point: from it on the new book is the book, so a directory flush that fails after it
// is not raised. Were it raised, the page would take a delete for failed and keep the deleted
// record as its current one, and the next Del Addr would take the record after it. Should the
// rename not reach the disk, a power cut brings back the old book whole.
void replaceBook(platform::FileReplacement& replacement)
{
    replacement.file().close();
    replacement.putInPlace();
    try {
        replacement.flushDirectory();
    } catch (const platform::EInOutError&) {
    }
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
    const std::int32_t count = countOf(file);
    file.close();
    return count;
}

TAddrRec ReadRecord(const std::string& book, std::int32_t index)
{
    RecordFile file(book, addrRecSize);
    file.reset();
    countOf(file);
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
    const std::int32_t count = countOf(file);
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
        file.create();
        file.close();
    }
    file.reset();
    const std::int32_t count = countOf(file, 1);
    file.seek(count);
    const auto index = std::int32_t(file.position());
    if (indexKnown)
        indexKnown(index);
    try {
        file.write(&record);
        file.flush();
    } catch (...) {
        // No part of a record that was not stored stays behind. Should the cut fail too, the
        // stray bytes are not counted as a record and the next append writes over them.
        try {
            file.truncate(count);
        } catch (const platform::EInOutError&) {
        }
        throw;
    }
    file.seek(0);
    AppendResult result{index, readFirstLines(file, index + 1)};
    file.close();
    return result;
}

std::int32_t AppendRecords(const std::string& book, std::span<const TAddrRec> records)
{
    const std::span<const TAddrRec> whole[] = {records};
    return AppendRecords(book, whole);
}

std::int32_t AppendRecords(const std::string& book,
                           std::span<const std::span<const TAddrRec>> parts)
{
    std::int64_t adding = 0;
    for (const auto& part : parts)
        adding += std::int64_t(part.size());
    // Held until the renamed book is on the disk, as for a delete.
    platform::SharingLock lock;
    std::optional<RecordFile> file;
    std::int32_t count = 0;
    if (RecordFile::exists(book)) {
        file.emplace(book, addrRecSize);
        file->reset();
        count = countOf(*file);
    }
    if (adding > maxBookRecords - count)
        throw platform::EInOutError(platform::EInOutError::AccessDenied,
                                    "The address book \"" + book + "\" has no room for " +
                                        std::to_string(adding) +
                                        (adding == 1 ? " more record" : " more records") +
                                        ": a book holds at most " + std::to_string(maxBookRecords));

    platform::FileReplacement replacement(book, scratchFileName, addrRecSize);
    replacement.begin();
    RecordFile& scratch = replacement.file();
    if (file) {
        readChunks(*file, count, [&scratch](const TAddrRec* chunk, std::int32_t n, std::int32_t) {
            scratch.writeMany(chunk, n);
        });
    }
    for (const auto& part : parts) {
        if (!part.empty())
            scratch.writeMany(part.data(), std::int32_t(part.size()));
    }
    scratch.flush();
    if (file)
        file->close();
    replaceBook(replacement);
    return count;
}

std::vector<TAddrRec> ReadRecords(const std::string& book)
{
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = countOf(file);
    std::vector<TAddrRec> records(static_cast<std::size_t>(count));
    if (count > 0)
        file.readMany(records.data(), count);
    file.close();
    return records;
}

namespace {

// The record at `index` of the open book is `expected`.
bool holdsAt(RecordFile& file, std::int32_t count, std::int32_t index, const TAddrRec& expected)
{
    if (index < 0 || index >= count)
        return false;
    TAddrRec found;
    file.seek(index);
    file.read(&found);
    return sameRecord(found, expected);
}

// The first lines of the open book's records, and where `expected` is among them.
DeleteResult leftAsItIs(RecordFile& file, std::int32_t count, const TAddrRec& expected)
{
    DeleteResult result{false, listFor(count), -1};
    file.seek(0);
    readChunks(file, count, [&](const TAddrRec* records, std::int32_t n, std::int32_t start) {
        collectFirstLines(result.firstLines, records, n);
        for (std::int32_t i = 0; i < n && result.expectedAt < 0; ++i)
            if (sameRecord(records[i], expected))
                result.expectedAt = start + i;
    });
    return result;
}

DeleteResult deleteRecord(const std::string& book, std::int32_t index, const TAddrRec* expected)
{
    // Held until the renamed book is on the disk: no other copy of the program may open the
    // book or the scratch file in between.
    platform::SharingLock lock;
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = countOf(file);
    if (expected) {
        if (!holdsAt(file, count, index, *expected)) {
            DeleteResult result = leftAsItIs(file, count, *expected);
            file.close();
            return result;
        }
        file.seek(0);
    }

    platform::FileReplacement replacement(book, scratchFileName, addrRecSize);
    replacement.begin();
    RecordFile& scratch = replacement.file();

    // The remaining records' first lines are taken as the records are copied: they are the
    // bytes that the scratch file receives.
    DeleteResult result{true, listFor(count), -1};
    readChunks(file, count, [&](const TAddrRec* records, std::int32_t n, std::int32_t start) {
        // The records of this chunk before and after the deleted one, copied byte for byte.
        const auto cut = std::int32_t(std::clamp<std::int64_t>(std::int64_t(index) - start, 0, n));
        const std::int32_t resume = index >= start && index - start < n ? cut + 1 : cut;
        for (const auto& [from, to] : {std::pair{0, cut}, std::pair{resume, n}}) {
            if (to > from) {
                scratch.writeMany(records + from, to - from);
                collectFirstLines(result.firstLines, records + from, to - from);
            }
        }
    });

    scratch.flush();
    file.close();
    replaceBook(replacement);
    return result;
}

} // namespace

LineList DeleteRecord(const std::string& book, std::int32_t index)
{
    return deleteRecord(book, index, nullptr).firstLines;
}

DeleteResult DeleteRecord(const std::string& book, std::int32_t index, const TAddrRec& expected)
{
    return deleteRecord(book, index, &expected);
}

} // namespace addressbook
