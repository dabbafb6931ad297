// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The steps of the record-file layer. Each one passes through the fault seam before it
// touches the file system, so tests can make any one of them fail.
enum class FileStep {
    Open,
    Create,
    Size,
    Seek,
    Position,
    Read,
    Write,
    Close,
    Erase,
    Rename,
    Flush,
    // Cutting a file back to a number of records, after an append that failed.
    Truncate,
    // Giving a new file the permission bits, owner and group of the one it replaces.
    Permissions,
};

inline constexpr FileStep allFileSteps[] = {
    FileStep::Open,  FileStep::Create,   FileStep::Size,        FileStep::Seek,  FileStep::Position,
    FileStep::Read,  FileStep::Write,    FileStep::Close,       FileStep::Erase, FileStep::Rename,
    FileStep::Flush, FileStep::Truncate, FileStep::Permissions,
};

std::string_view fileStepName(FileStep step);

// What an injected fault does to a step: fail it with a system error number, or, for a read
// or a write, transfer only part of the record.
struct Fault {
    int error = 0;
    bool shortTransfer = false;
};

class FileFaults {
public:
    virtual ~FileFaults() = default;
    // Asked before each step; a fault makes the step fail as described.
    virtual std::optional<Fault> before(FileStep step) = 0;
};

// Installs a seam for the current scope; tests only.
class ScopedFileFaults {
public:
    explicit ScopedFileFaults(FileFaults& faults);
    ~ScopedFileFaults();
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;

private:
    FileFaults* previous_;
};

// The fault for a step, if a seam is installed and asks for one.
std::optional<Fault> injectedFault(FileStep step);

} // namespace platform
