// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/FileFaults.h"

namespace platform {

namespace {
FileFaults* installed = nullptr;
}

std::string_view fileStepName(FileStep step)
{
    switch (step) {
    case FileStep::Open:
        return "open";
    case FileStep::Create:
        return "create";
    case FileStep::Size:
        return "size";
    case FileStep::Seek:
        return "seek";
    case FileStep::Position:
        return "position";
    case FileStep::Read:
        return "read";
    case FileStep::Write:
        return "write";
    case FileStep::Close:
        return "close";
    case FileStep::Erase:
        return "erase";
    case FileStep::Rename:
        return "rename";
    case FileStep::Flush:
        return "flush";
    case FileStep::Truncate:
        return "truncate";
    case FileStep::Permissions:
        return "permissions";
    }
    return "unknown";
}

ScopedFileFaults::ScopedFileFaults(FileFaults& faults)
    : previous_(installed)
{
    installed = &faults;
}

ScopedFileFaults::~ScopedFileFaults()
{
    installed = previous_;
}

std::optional<Fault> injectedFault(FileStep step)
{
    return installed ? installed->before(step) : std::nullopt;
}

} // namespace platform
