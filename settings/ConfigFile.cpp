// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ConfigFile.h"

#include "platform/core/RecordFile.h"

#include <string>
#include <unistd.h>

namespace settings {

namespace {

constexpr int recordSize = sizeof(TConfigRec);
const std::string tempFileName = std::string(configFileName) + ".tmp";

} // namespace

void LoadConfig(TConfigRec& config)
{
    if (!platform::RecordFile::exists(configFileName)) {
        ApplyDefaults(config);
        return;
    }
    platform::RecordFile file(configFileName, recordSize);
    file.reset();
    file.read(&config);
    file.close();
}

void SaveConfig(const TConfigRec& config)
{
    // Held across the rename, so that no other copy of the program sees the file half-way.
    platform::SharingLock lock;

    // The old file is replaced, not rewritten, so its own mode would not stop the save: ask
    // for the right to write it first, as opening it for the rewrite would.
    if (platform::RecordFile::exists(configFileName)) {
        platform::RecordFile current(configFileName, recordSize);
        current.reset();
        current.close();
    }

    platform::RecordFile temp(tempFileName, recordSize);
    try {
        temp.rewrite();
        temp.write(&config);
        temp.flush();
        temp.close();
        platform::RecordFile::rename(tempFileName, configFileName);
    } catch (...) {
        ::unlink(tempFileName.c_str()); // the file itself is closed as `temp` goes
        throw;
    }
    platform::RecordFile::flushDirectory();
}

} // namespace settings
