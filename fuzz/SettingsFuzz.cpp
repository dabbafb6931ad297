// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a settings file of arbitrary bytes, as the welcome page does, and saves it back.
#include "fuzz/FuzzSupport.h"
#include "platform/core/Errors.h"
#include "settings/ConfigFile.h"
#include "settings/Real6.h"

#include <cmath>
#include <cstring>

using fuzzsupport::require;
using settings::TConfigRec;

namespace {

// Every Real6 pattern is taken; one with a non-zero exponent encodes back to itself.
void checkDimension(const settings::Real6& field)
{
    const long double value = settings::DecodeReal6(field);
    require(std::isfinite(value), "a stored dimension decodes to a finite number");
    if (field.Bytes[0] == 0) {
        require(value == 0, "an exponent of 0 is zero");
        return;
    }
    settings::Real6 again{};
    settings::EncodeReal6(value, again);
    require(again == field, "a stored dimension encodes back to its own bytes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::enterScratchDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::writeFile(settings::configFileName, data, size);

    TConfigRec config;
    std::memset(&config, 0xA5, sizeof config);
    const TConfigRec held = config;
    int code = 0;
    try {
        settings::LoadConfig(config);
    } catch (const platform::EInOutError& error) {
        code = error.code();
    }
    const std::size_t taken = std::min(size, sizeof config);
    require(code == (size < sizeof config ? platform::EInOutError::ReadBeyondEnd : 0),
            "a short file reads beyond its end, a whole one loads without a message");
    require(std::memcmp(&config, data, taken) == 0, "the file's bytes fill the record");
    require(std::memcmp(reinterpret_cast<const char*>(&config) + taken,
                        reinterpret_cast<const char*>(&held) + taken, sizeof config - taken) == 0,
            "the bytes the file lacks keep what they held");

    checkDimension(config.EnvWidth);
    checkDimension(config.EnvHeight);
    require(config.AddrFont.Name.text().size() <= 31 && config.RetFont.Name.text().size() <= 31,
            "a font name is read within its field");

    settings::SaveConfig(config);
    const std::string saved = fuzzsupport::readFile(settings::configFileName);
    require(saved.size() == sizeof config && std::memcmp(saved.data(), &config, sizeof config) == 0,
            "the save writes the record as held, 120 bytes");
    return 0;
}
