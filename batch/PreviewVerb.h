// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "batch/Console.h"

#include <QCommandLineParser>

namespace batch {

// preview: a picture of the sheet with the envelope where the feed puts it, and a report of
// everything that would be cut.
void addPreviewOptions(QCommandLineParser& parser);
ExitStatus runPreview(const QCommandLineParser& options, Console& console);

} // namespace batch
