// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Why the envelope must not be printed to the file `path`, or nothing when it may be. A file
// to print to is a new name or a regular file, and none of `ownFiles`, the names of the
// program's own files in the working folder: compared by device and inode where the file
// exists, by folder and name where it does not yet. The check opens nothing, so a FIFO or a
// device cannot hold the program up.
std::optional<QString> printFileRefusal(const QString& path, const QStringList& ownFiles);

// True when `path` holds a whole PDF file: it ends with the offset of its cross-reference
// table and a last line "%%EOF", and the table is at that offset. A writer that lost bytes
// anywhere on the way leaves a file that fails this.
bool isWholePdfFile(const QString& path);

} // namespace platform
