// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "batch/Console.h"

#include <QCommandLineParser>

namespace batch {

// export: a book written out as a vCard or a CSV file, one entry per record.
void addExportOptions(QCommandLineParser& parser);
ExitStatus runExport(const QCommandLineParser& options, Console& console);

} // namespace batch
