// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// An error that ends the running event handler. The handler guard shows its message in the
// default error box.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message)
        : std::runtime_error(message)
        , message_(message)
    {
    }
    // The whole message, also when the text it names holds a zero byte, where what() stops.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// The input/output error of the record-file layer, with the run-time's code and message.
class EInOutError : public Error {
public:
    enum Code {
        FileNotFound = 2,
        InvalidFilename = 3,
        TooManyOpenFiles = 4,
        AccessDenied = 5,
        SharingViolation = 32,
        ReadBeyondEnd = 100,
        DiskFull = 101,
        InvalidNumericInput = 106,
    };

    explicit EInOutError(int code);
    EInOutError(int code, const std::string& message);

    // Maps a system error number onto the run-time's code and message.
    static EInOutError fromErrno(int error);
    static std::string messageFor(int code);

    int code() const { return code_; }

private:
    int code_;
};

// A text that does not convert to a number.
class EConvertError : public Error {
public:
    using Error::Error;
    static EConvertError invalidFloat(std::string_view text);
};

class EOverflow : public Error {
public:
    EOverflow()
        : Error("Floating point overflow")
    {
    }
};

// A printer that cannot be used: no printer, settings that cannot be read or changed, a
// drawing context that cannot be created.
class EPrinterError : public Error {
public:
    using Error::Error;
};

} // namespace platform
