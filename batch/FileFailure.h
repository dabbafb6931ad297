// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "platform/core/Errors.h"

#include <QString>

namespace batch {

// What the program's files are to the user, for the messages about them.
enum class FileRole { Settings, RecipientBook, ReturnBook };

// The failure of a file step on one of the program's files: the file, the error's message and
// what to do about it.
BatchError fileFailure(FileRole role, const platform::Error& error);

// The file name of a role, as it lies in the working directory.
QString fileNameOf(FileRole role);

} // namespace batch
