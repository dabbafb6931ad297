// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

namespace batch {

// The program's exit statuses.
enum class ExitStatus : int {
    Success = 0,
    Failure = 1, // a file, a book, the settings or the printer failed
    UsageError = 2,
    WouldCut = 3, // the check found something that would not print whole
};

// Ends the program with a message on standard error: what went wrong, the file or choice it
// concerns, and what to do.
class BatchError : public std::runtime_error {
public:
    BatchError(ExitStatus status, const QString& message)
        : std::runtime_error(message.toStdString())
        , status_(status)
        , message_(message)
    {
    }

    ExitStatus status() const { return status_; }
    const QString& message() const { return message_; }

private:
    ExitStatus status_;
    QString message_;
};

[[noreturn]] inline void failWith(const QString& message)
{
    throw BatchError(ExitStatus::Failure, message);
}

[[noreturn]] inline void usageError(const QString& message)
{
    throw BatchError(ExitStatus::UsageError, message);
}

} // namespace batch
