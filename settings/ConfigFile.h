// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ConfigRec.h"

namespace settings {

inline constexpr const char* configFileName = "Postwain.Cfg";

// A settings file, not a directory, is in the working directory.
bool ConfigFileExists();

// Fills `config` from the settings file in the working directory, or applies the defaults
// when there is none. A short file replaces only the first bytes and then raises "Read
// beyond end of file". Raises EInOutError at the step that fails. `filled`, when given, is
// set to true as soon as `config` holds the defaults or what was read from the file, also
// when a later step fails; it is never set to false.
void LoadConfig(TConfigRec& config, bool* filled = nullptr);

// Raises "File access denied" (or the error of the step that fails) when an existing settings
// file may not be written: the save asks this first, since it replaces the file rather than
// rewriting it, and the file's own mode would not stop a replacement.
void RequireConfigWritable();

// Writes `config` as the settings file's one record. The record goes to a temporary file
// first, which replaces the settings file only once it is safely on the disk: a failed
// save leaves the old file as it was. Raises EInOutError at the step that fails.
void SaveConfig(const TConfigRec& config);

} // namespace settings
