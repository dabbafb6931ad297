#include "addressbook/AddrBook.h"

#include "platform/core/RecordFile.h"
#include "platform/core/SharingLock.h"

#include <algorithm>

namespace addressbook {

namespace {

using platform::RecordFile;

// Records per transfer when a whole book is read or copied: large enough that a book of
// many thousand records takes few system calls, small enough to bound the buffer.
constexpr std::int32_t chunkRecords = 4096;

// Reads `count` records from the file's position on, chunk by chunk, handing each chunk to
// `take` as (first record, number of records).
template <typename Take> void readChunks(RecordFile& file, std::int32_t count, Take take) {
    std::vector<TAddrRec> buffer(std::min(count, chunkRecords));
    for (std::int32_t start = 0; start < count; start += chunkRecords) {
        const std::int32_t n = std::min(chunkRecords, count - start);
        file.readMany(buffer.data(), n);
        take(buffer.data(), n, start);
    }
}

void collectFirstLines(std::vector<std::string>& lines, const TAddrRec* records, std::int32_t n) {
    for (std::int32_t i = 0; i < n; ++i)
        lines.push_back(records[i].Line1.text());
}

std::vector<std::string> readFirstLines(RecordFile& file, std::int32_t count) {
    std::vector<std::string> lines;
    lines.reserve(std::size_t(count));
    readChunks(file, count, [&lines](const TAddrRec* records, std::int32_t n, std::int32_t) {
        collectFirstLines(lines, records, n);
    });
    return lines;
}

} // namespace

bool Exists(const std::string& book) {
    return RecordFile::exists(book);
}

std::int32_t RecordCount(const std::string& book) {
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = file.size();
    file.close();
    return count;
}

TAddrRec ReadRecord(const std::string& book, std::int32_t index) {
    RecordFile file(book, addrRecSize);
    file.reset();
    TAddrRec record{};
    file.seek(index);
    file.read(&record);
    file.close();
    return record;
}

std::vector<std::string> FirstLines(const std::string& book) {
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = file.size();
    std::vector<std::string> lines = readFirstLines(file, count);
    file.close();
    return lines;
}

AppendResult AppendRecord(const std::string& book, const TAddrRec& record,
                          const std::function<void(std::int32_t)>& indexKnown) {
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

std::vector<std::string> DeleteRecord(const std::string& book, std::int32_t index) {
    // Held until the renamed book is on the disk: no other copy of the program may open the
    // book or the scratch file in between.
    platform::SharingLock lock;
    RecordFile scratch(scratchFileName, addrRecSize);
    scratch.rewrite();
    RecordFile file(book, addrRecSize);
    file.reset();
    const std::int32_t count = file.size();

    std::vector<std::string> remaining;
    remaining.reserve(std::size_t(count));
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
    RecordFile::flushDirectory();
    return remaining;
}

} // namespace addressbook
