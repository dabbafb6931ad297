// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/SharingLock.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The permission bits, owner and group of a file.
struct FilePermissions {
    unsigned mode;
    unsigned owner;
    unsigned group;
};

// A file of fixed-size records in the working directory, with the run-time's I/O error
// codes. Every step raises EInOutError on failure. The destructor closes a file that is
// still open without reporting, so that an error leaving a scope never leaves a file open.
//
// Symbolic links are followed when a file is opened; only a regular file is ever opened: a
// named pipe, a device or a socket under the name (or at the end of its links) is refused.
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
    // Makes renames and creations in the directory durable.
    static void flushDirectory(const std::string& directory = ".");
    // Those of the regular file that the name leads to, or nothing when there is none.
    static std::optional<FilePermissions> permissionsOf(const std::string& name);

    // Opens an existing file for reading and writing at position 0.
    void reset();
    // Opens the file like reset(), creating it empty when it is missing; an existing file is
    // not emptied.
    void create();
    // Creates the file anew and opens it like reset(). Whatever file or symbolic link stands
    // under the name is removed first, never written through; a directory, named pipe,
    // device or socket of that name is refused and left alone.
    void rewrite();
    // Creates the file, which must not exist yet, and opens it like reset(). False when
    // something of that name exists.
    bool createExclusive();
    // Reads the record at the position into `record`. A read that gets less than a whole
    // record fails with code 100 and leaves the bytes it got.
    void read(void* record);
    // Reads `count` records at once (one transfer, however many records).
    void readMany(void* records, std::int32_t count);
    // Writes one record at the position; a short write fails with code 101.
    void write(const void* record);
    // Writes `count` records at once; a short write fails with code 101.
    void writeMany(const void* records, std::int32_t count);
    void seek(std::int64_t record);
    // The number of whole records; a partial record at the end does not count.
    std::int64_t size();
    std::int64_t position();
    // Cuts the file to its first `records` records.
    void truncate(std::int64_t records);
    // Gives the open file these permission bits, and this owner and group where the process
    // may set them.
    void setPermissions(const FilePermissions& permissions);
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
