// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "batch/Console.h"

#include <QCommandLineParser>

namespace batch {

// list: the record numbers and first lines of a book, as the address page's list shows them.
void addListOptions(QCommandLineParser& parser);
ExitStatus runList(const QCommandLineParser& options, Console& console);

} // namespace batch
