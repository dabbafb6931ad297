// SPDX-License-Identifier: GPL-3.0-or-later
// Reads, lists, appends to and deletes from an address book of arbitrary bytes, as the
// address pages do, and turns arbitrary memo lines into a record.
#include "addressbook/AddrBook.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"

#include <cstring>
#include <string>
#include <vector>

using addressbook::TAddrRec;
using fuzzsupport::require;

namespace {

const char* const book = addressbook::addressBookName;
constexpr std::size_t recordSize = sizeof(TAddrRec);
// Enough records to reach every kind of record, few enough to stay quick.
constexpr std::int32_t recordsRead = 16;

std::string line1Of(const std::string& bytes, std::size_t record)
{
    const auto* slot = reinterpret_cast<const unsigned char*>(bytes.data() + record * recordSize);
    return std::string(reinterpret_cast<const char*>(slot + 1), std::min<std::size_t>(slot[0], 50));
}

std::vector<std::string> line1sOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < bytes.size() / recordSize; ++r)
        lines.push_back(line1Of(bytes, r));
    return lines;
}

int ioCode(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::EInOutError& error) {
        return error.code();
    }
    return 0;
}

// The memo's lines: the input cut at its line breaks.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

void checkRecordFromLines(const std::string& text)
{
    const std::vector<std::string> lines = linesOf(text);
    const addressbook::BuiltRecord built = addressbook::LinesToRecord(lines);
    require(built.overflow == (lines.size() > 7), "only more than seven lines overflow");
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 7); ++i)
        if (!lines[i].empty())
            kept.push_back(lines[i].substr(0, 50));
    require(addressbook::RecordToLines(built.record) == kept,
            "a record gives back its memo's first seven non-empty lines, cut to 50");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto count = std::int32_t(size / recordSize);
    const std::string whole = bytes.substr(0, std::size_t(count) * recordSize);
    checkRecordFromLines(bytes);

    fuzzsupport::writeFile(book, data, size);
    require(addressbook::Exists(book), "the book exists");
    require(addressbook::RecordCount(book) == count, "the count is of whole records");
    require(addressbook::FirstLines(book).strings() == line1sOf(whole),
            "the list holds each record's first line, within its slot");

    for (std::int32_t i = 0; i < std::min(count, recordsRead); ++i) {
        const TAddrRec record = addressbook::ReadRecord(book, i);
        require(std::memcmp(&record, whole.data() + std::size_t(i) * recordSize, recordSize) == 0,
                "a record reads as stored");
        const std::vector<std::string> lines = addressbook::RecordToLines(record);
        require(lines.size() <= 7, "a record gives at most seven lines");
        for (const std::string& line : lines)
            require(!line.empty() && line.size() <= 50, "a line is read within its slot");
    }
    require(ioCode([&] { addressbook::ReadRecord(book, count); }) ==
                platform::EInOutError::ReadBeyondEnd,
            "a read past the last record reads beyond the end");

    // An index somewhere in the book or past its end, taken from the input.
    const std::int32_t doomed = size ? std::int32_t(data[0] % (count + 2)) : 0;
    std::string remaining = whole;
    if (doomed < count)
        remaining.erase(std::size_t(doomed) * recordSize, recordSize);
    require(addressbook::DeleteRecord(book, doomed).strings() == line1sOf(remaining),
            "a delete lists the records that remain");
    require(fuzzsupport::readFile(book) == remaining,
            "a delete removes that record and no other, and drops stray bytes");
    require(!addressbook::Exists(addressbook::scratchFileName), "a delete leaves no scratch file");

    // A delete that expects a record goes ahead only when the book holds it at the index, and
    // otherwise leaves every byte, stray ones included, and tells where the record is.
    fuzzsupport::writeFile(book, data, size);
    TAddrRec expected{};
    if (size > 1 && (data[1] & 1) && doomed < count)
        std::memcpy(&expected, whole.data() + std::size_t(doomed) * recordSize, recordSize);
    else
        expected.Line1.assign("expected");
    const auto equalAt = [&](std::int32_t i) {
        return std::memcmp(whole.data() + std::size_t(i) * recordSize, &expected, recordSize) == 0;
    };
    const bool deletable = doomed < count && equalAt(doomed);
    std::int32_t firstEqual = -1;
    for (std::int32_t i = 0; i < count && firstEqual < 0; ++i)
        if (equalAt(i))
            firstEqual = i;
    const addressbook::DeleteResult checked = addressbook::DeleteRecord(book, doomed, expected);
    require(checked.deleted == deletable, "a delete goes ahead only for the record expected");
    require(fuzzsupport::readFile(book) == (deletable ? remaining : bytes),
            "a delete of the record expected removes it, any other leaves the book as it was");
    require(checked.firstLines.strings() == line1sOf(deletable ? remaining : whole),
            "a delete of the record expected lists the book as it is after it");
    require(checked.deleted || checked.expectedAt == firstEqual,
            "a delete that deleted nothing tells where the record expected is");

    // Append after the stray bytes of the input itself, which the new record overwrites.
    fuzzsupport::writeFile(book, data, size);
    TAddrRec added{};
    added.Line1.assign("appended");
    const addressbook::AppendResult result = addressbook::AppendRecord(book, added);
    require(result.index == count, "the new record's index is the old count");
    std::string appended = whole;
    appended.append(reinterpret_cast<const char*>(&added), recordSize);
    require(fuzzsupport::readFile(book) == appended,
            "an append writes after the last whole record and keeps every record");
    require(result.firstLines.strings() == line1sOf(appended), "an append lists every record");
    return 0;
}
