// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Errors.h"

#include <string>

// The message of the error that `step` raised, or an empty text when it raised none.
template <typename Step> std::string errorOf(Step step)
{
    try {
        step();
    } catch (const platform::Error& e) {
        return e.message();
    }
    return {};
}

// The code of the input/output error that `step` raised, or 0 when it raised none (no
// input/output error has the code 0). Its message goes to `message` when one is given.
template <typename Step> int ioErrorCode(Step step, std::string* message = nullptr)
{
    try {
        step();
    } catch (const platform::EInOutError& e) {
        if (message)
            *message = e.message();
        return e.code();
    }
    return 0;
}
