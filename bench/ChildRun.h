// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// One run of a program by a benchmark: its wall time, its peak resident memory and how it
// ended.
struct ChildRun {
    double seconds = 0;
    double mebibytes = 0;
    int status = -1; // the exit status, or -1 for a program ended by a signal
};

// Runs a program with its standard output sent to /dev/null and waits for it.
ChildRun runChild(const std::vector<std::string>& command);

double median(std::vector<double> values);

// Ends the benchmark, naming the program, when a run did not succeed.
void require(const ChildRun& run, const char* what);
