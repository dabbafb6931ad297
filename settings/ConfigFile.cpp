// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ConfigFile.h"

#include "platform/core/Errors.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/RecordFile.h"

#include <string>

namespace settings {

namespace {

constexpr int recordSize = sizeof(TConfigRec);
const std::string tempFileName = std::string(configFileName) + ".tmp";

} // namespace

bool ConfigFileExists()
{
    return platform::RecordFile::exists(configFileName);
}

void LoadConfig(TConfigRec& config, bool* filled)
{
    const auto markFilled = [filled] {
        if (filled)
            *filled = true;
    };
    if (!platform::RecordFile::exists(configFileName)) {
        ApplyDefaults(config);
        markFilled();
        return;
    }
    platform::RecordFile file(configFileName, recordSize);
    file.reset();
    try {
        file.read(&config);
    } catch (const platform::EInOutError& error) {
        // A file shorter than the record: what it holds is in the record.
        if (error.code() == platform::EInOutError::ReadBeyondEnd)
            markFilled();
        throw;
    }
    markFilled();
    file.close();
}

void RequireConfigWritable()
{
    if (!platform::RecordFile::exists(configFileName))
        return;
    platform::RecordFile current(configFileName, recordSize);
    current.reset();
    current.close();
}

void SaveConfig(const TConfigRec& config)
{
    // Held across the rename, so that no other copy of the program sees the file half-way.
    platform::SharingLock lock;

    RequireConfigWritable();

    // A failure before the rename removes the temporary file and leaves the old file.
    platform::FileReplacement replacement(configFileName, tempFileName, recordSize);
    replacement.begin();
    platform::RecordFile& temp = replacement.file();
    temp.write(&config);
    temp.flush();
    temp.close();
    replacement.putInPlace();
    replacement.flushDirectory();
}

} // namespace settings
