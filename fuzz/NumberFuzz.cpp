// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as a number, as the size page reads what is typed into its edits.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"
#include "size/NumberText.h"

#include <cmath>
#include <string>

using fuzzsupport::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<long double> value = size::readNumber(text);

    bool raised = false;
    try {
        const long double converted = size::textToFloat(text);
        require(value && converted == *value, "the conversion gives what the reading gives");
    } catch (const platform::EConvertError& error) {
        raised = true;
        require(error.message() == "'" + text + "' is not a valid floating point value",
                "a text that does not read is named in the message");
    }
    require(raised == !value, "the conversion fails exactly when the reading does");
    if (!value)
        return 0;

    require(std::isfinite(*value), "a number read is finite");
    const std::optional<long double> padded = size::readNumber("  " + text + " ");
    require(padded && *padded == *value, "blanks before and after do not change the number");
    return 0;
}
