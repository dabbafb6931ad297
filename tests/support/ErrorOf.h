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
