// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/RecordFile.h"

#include <optional>
#include <string>

namespace platform {

// A new version of a file, written beside it and put in its place by one rename, so that
// the name holds the old version or the new one, never neither.
//
// The new version gets the old one's permission bits, and its owner and group where the
// process may set them, as soon as it is created: it is never open to more users than the
// old one. A file made for the first time gets the usual mode under the umask.
//
// A symbolic link is followed to the file it leads to, which is replaced beside itself: the
// link stays, and leads to the new version. The new version of a linked file is written
// under a name of its own beside it, since the scratch name is ours only in the working
// directory.
class FileReplacement {
public:
    // `name` is the file to replace, `scratchName` the name in the working directory under
    // which its new version is written when `name` is no link.
    FileReplacement(std::string name, std::string scratchName, int recordSize);
    // Removes the new version when it has not taken the old one's place.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Creates the new version, empty and open for writing.
    void begin();
    RecordFile& file() { return *file_; }
    // Puts the new version, which the caller has flushed and closed, in the old one's place.
    void putInPlace();
    // Makes the rename durable.
    void flushDirectory();

private:
    std::string name_;
    std::string scratchName_;
    int recordSize_;
    std::string target_;
    std::string directory_;
    std::optional<RecordFile> file_;
    bool placed_ = false;
};

} // namespace platform
