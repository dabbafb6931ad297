// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/Console.h"

#include <QElapsedTimer>

#include <cstdint>

namespace batch {

// The progress line of a long job on a terminal: how many envelopes are done, how many a
// second, and about how long the rest will take. It is rewritten a few times a second.
class Progress {
public:
    // `shown` false, or standard error not a terminal, shows nothing.
    Progress(Console& console, std::int64_t total, bool shown);
    void step();
    // The last line, with the whole job's time.
    void finish();

private:
    void show(bool done);

    Console& console_;
    const std::int64_t total_;
    const bool shown_;
    std::int64_t done_ = 0;
    QElapsedTimer clock_;
    qint64 shownAt_ = 0;
};

// "3 s", "2 min 5 s", "1 h 4 min".
QString durationText(double seconds);

} // namespace batch
