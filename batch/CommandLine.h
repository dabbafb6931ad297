// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "batch/Console.h"

#include <QCommandLineParser>
#include <QStringList>

#include <span>

namespace batch {

// One verb of the program: its name, what it does, its options and how it runs.
struct Verb {
    const char* name;
    const char* summary;
    // What follows the options in the usage line, as "FILE..."; null for a verb that takes no
    // arguments.
    const char* arguments;
    void (*addOptions)(QCommandLineParser& parser);
    ExitStatus (*run)(const QCommandLineParser& options, Console& console);
};

// The verbs, in the order the help lists them.
std::span<const Verb> verbs();

// Runs the program on its arguments (the program's name first) and returns its exit status.
// Options before the verb and after it are read alike; -C DIR changes to DIR first.
ExitStatus runCommandLine(const QStringList& arguments, Console& console);

} // namespace batch
