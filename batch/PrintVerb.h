// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "batch/Console.h"

#include <QCommandLineParser>

namespace batch {

// print: every chosen recipient on a page of its own, in one print job.
void addPrintOptions(QCommandLineParser& parser);
ExitStatus runPrint(const QCommandLineParser& options, Console& console);

} // namespace batch
