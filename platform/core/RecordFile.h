// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/SharingLock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A file of fixed-size records in the working directory, with the run-time's I/O error
// codes. Every step raises EInOutError on failure. The destructor closes a file that is
// still open without reporting, so that an error leaving a scope never leaves a file open.
class RecordFile {
public:
    RecordFile(std::string name, int recordSize);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // A file, not a directory, of that name.
    static bool exists(const std::string& name);
    static void erase(const std::string& name);
    // Replaces `to` in one step when it exists.
    static void rename(const std::string& from, const std::string& to);
    // Makes renames and creations in the working directory durable.
    static void flushDirectory();

    // Opens an existing file for reading and writing at position 0.
    void reset();
    // Creates the file, or empties it when it exists, and opens it like reset().
    void rewrite();
    // Reads the record at the position into `record`. A read that gets less than a whole
    // record fails with code 100 and leaves the bytes it got.
    void read(void* record);
    // Reads `count` records at once (one transfer, however many records).
    void readMany(void* records, std::int32_t count);
    // Writes one record at the position; a short write fails with code 101.
    void write(const void* record);
    // Writes `count` records at once; a short write fails with code 101.
    void writeMany(const void* records, std::int32_t count);
    void seek(std::int32_t record);
    // The number of whole records; a partial record at the end does not count.
    std::int32_t size();
    std::int32_t position();
    // Forces what was written to the disk.
    void flush();
    void close();

    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }
    int recordSize() const { return recordSize_; }

private:
    void open(int flags);
    void transfer(void* read, const void* write, std::int64_t bytes);

    std::string name_;
    int recordSize_;
    int fd_ = -1;
    std::int64_t offset_ = 0;
    std::optional<SharingLock> lock_;
};

} // namespace platform
