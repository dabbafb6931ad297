// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "batch/Console.h"

#include <QCommandLineParser>

namespace batch {

// import: the postal addresses of contacts files (vCard, CSV) added to a book, all or none.
void addImportOptions(QCommandLineParser& parser);
ExitStatus runImport(const QCommandLineParser& options, Console& console);

} // namespace batch
