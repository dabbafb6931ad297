// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Errors.h"

#include <cerrno>
#include <map>

namespace platform {

namespace {

const std::map<int, const char*>& messageTable()
{
    static const std::map<int, const char*> table{
        {EInOutError::FileNotFound, "File not found"},
        {EInOutError::InvalidFilename, "Invalid filename"},
        {EInOutError::TooManyOpenFiles, "Too many open files"},
        {EInOutError::AccessDenied, "File access denied"},
        {EInOutError::ReadBeyondEnd, "Read beyond end of file"},
        {EInOutError::DiskFull, "Disk full"},
        {EInOutError::InvalidNumericInput, "Invalid numeric input"},
    };
    return table;
}

// System errors that have a code of the run-time's own. Every other error number is
// reported as "I/O error n" with the system's number.
const std::map<int, int>& errnoTable()
{
    static const std::map<int, int> table{
        {ENOENT, EInOutError::FileNotFound},
        {ENOTDIR, EInOutError::FileNotFound},
        {ENAMETOOLONG, EInOutError::InvalidFilename},
        {EMFILE, EInOutError::TooManyOpenFiles},
        {ENFILE, EInOutError::TooManyOpenFiles},
        {EACCES, EInOutError::AccessDenied},
        {EPERM, EInOutError::AccessDenied},
        {EROFS, EInOutError::AccessDenied},
        {EISDIR, EInOutError::AccessDenied},
        {ENOSPC, EInOutError::DiskFull},
        {EDQUOT, EInOutError::DiskFull},
        {EWOULDBLOCK, EInOutError::SharingViolation},
    };
    return table;
}

std::string numberedMessage(int code)
{
    return "I/O error " + std::to_string(code);
}

} // namespace

EInOutError::EInOutError(int code)
    : EInOutError(code, messageFor(code))
{
}

EInOutError::EInOutError(int code, const std::string& message)
    : Error(message)
    , code_(code)
{
}

std::string EInOutError::messageFor(int code)
{
    const auto it = messageTable().find(code);
    return it != messageTable().end() ? it->second : numberedMessage(code);
}

EInOutError EInOutError::fromErrno(int error)
{
    const auto it = errnoTable().find(error);
    if (it != errnoTable().end())
        return EInOutError(it->second);
    // A system number that happens to equal one of the run-time's codes (EIO is 5) must not
    // borrow that code's message.
    return EInOutError(error, numberedMessage(error));
}

EConvertError EConvertError::invalidFloat(std::string_view text)
{
    return EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

} // namespace platform
