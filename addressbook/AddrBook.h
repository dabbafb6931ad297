// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"
#include "addressbook/LineList.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The address book files: fixed-size TAddrRec records back to back, no header. A book is
// named by its file name in the working directory. Every operation opens the book, does its
// work and closes it again; a failing file step raises platform::EInOutError, after the
// files that the operation opened have been closed.
namespace addressbook {

inline constexpr const char* addressBookName = "Address.Fil";
inline constexpr const char* returnBookName = "Return.Fil";
// The rewrite of a delete goes through this file; both books use it.
inline constexpr const char* scratchFileName = "XXX.XXX";
// A book of more records is refused by every operation, never written into or shrunk: its
// records could not all be numbered and listed. Far more than any book of addresses holds,
// and a list that the pages can still hold in memory.
inline constexpr std::int64_t maxBookRecords = std::int64_t(1) << 22;

// A file, not a directory, of that name.
bool Exists(const std::string& book);
// The number of whole records; stray bytes after the last one do not count.
std::int32_t RecordCount(const std::string& book);
// The record at `index`; an index at or past the end fails with "Read beyond end of file".
TAddrRec ReadRecord(const std::string& book, std::int32_t index);
// The Line1 text of every record, in file order.
LineList FirstLines(const std::string& book);

struct AppendResult {
    std::int32_t index;
    LineList firstLines;
};

// Writes `record` after the last whole record, creating the book when it is missing, and
// makes it durable before returning. `indexKnown` hears the new record's index as soon as
// it is known, before the write, so that a caller holds it even when the write fails. A
// write or flush that fails cuts the book back to its records before the error is raised.
AppendResult AppendRecord(const std::string& book, const TAddrRec& record,
                          const std::function<void(std::int32_t)>& indexKnown = {});

// Writes the book's records and then `records` to a new version of the book, makes it durable
// and renames it over the book in one step, all under the sharing lock, as a delete does: a
// failure at any step, or a crash, leaves the old book whole under its name, or the new one.
// A missing book is created. Refused, with nothing written, when the book would grow past
// maxBookRecords. Returns the index of the first new record.
std::int32_t AppendRecords(const std::string& book, std::span<const TAddrRec> records);
// The same for records kept in parts that follow one another.
std::int32_t AppendRecords(const std::string& book,
                           std::span<const std::span<const TAddrRec>> parts);

// Every whole record of the book, in file order, read in one hold of the book.
std::vector<TAddrRec> ReadRecords(const std::string& book);

// Rewrites the book without the record at `index` (an index past the end removes nothing)
// and returns the Line1 texts of the records that remain. The new book is written to the
// scratch file, made durable and then renamed over the book in one step, so that a failure
// at any step leaves either the old book or the new one under the book's name.
LineList DeleteRecord(const std::string& book, std::int32_t index);

struct DeleteResult {
    // False when the book no longer held the expected record at the index: nothing was
    // deleted.
    bool deleted;
    // The Line1 texts of the book's records after the call, in file order.
    LineList firstLines;
    // When nothing was deleted: the index of the first record equal to the expected one, or
    // -1 when the book holds none.
    std::int32_t expectedAt;
};

// Deletes the record at `index` like DeleteRecord, but only when it is still `expected`,
// byte for byte: another copy of the program may have changed the book since the caller
// read it. The check and the delete are one operation under the sharing lock.
DeleteResult DeleteRecord(const std::string& book, std::int32_t index, const TAddrRec& expected);

} // namespace addressbook
