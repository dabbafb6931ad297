// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace platform {

// The printer error for the last job that this thread sent to `printer` through CUPS, or
// nothing when CUPS took the job (a stopped queue that holds it has taken it). Qt's CUPS
// printer hands the document over when it ends and drops CUPS's answer; CUPS keeps the answer
// for the thread that asked.
std::optional<QString> cupsJobError(const QString& printer);

} // namespace platform
