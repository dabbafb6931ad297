// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/Records.h"

#include "settings/ConfigFile.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t recordSize = 357;
constexpr std::size_t slotSize = 51;
constexpr std::size_t slotCount = 7;

} // namespace

Bytes recordBytes(const std::vector<std::string>& lines)
{
    if (lines.size() > slotCount)
        throw std::invalid_argument("an address record has seven slots");
    Bytes bytes(recordSize, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > slotSize - 1)
            throw std::invalid_argument("an address line holds at most 50 bytes: " + lines[i]);
        bytes[i * slotSize] = static_cast<unsigned char>(lines[i].size());
        std::copy(lines[i].begin(), lines[i].end(), bytes.begin() + long(i * slotSize + 1));
    }
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes bookOf(int count, const std::function<std::vector<std::string>(int)>& linesOf)
{
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        const Bytes record =
            recordBytes(linesOf ? linesOf(i)
                                : std::vector<std::string>{"Name " + std::to_string(i),
                                                           "Street " + std::to_string(i)});
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

Bytes bookOf(std::initializer_list<std::string> firstLines, const std::string& secondLine)
{
    Bytes bytes;
    for (const std::string& line : firstLines) {
        const Bytes record = recordBytes({line, secondLine});
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

Bytes bookOf(const std::vector<addressbook::TAddrRec>& records)
{
    Bytes bytes;
    for (const addressbook::TAddrRec& record : records) {
        const Bytes one = bytesOf(record);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

settings::TConfigRec firstRunSettings()
{
    settings::TConfigRec config{};
    settings::ApplyDefaults(config);
    return config;
}

Bytes firstRunSettingsBytes()
{
    Bytes bytes(120, 0);
    const auto put = [&bytes](std::size_t at, std::initializer_list<unsigned char> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + std::ptrdiff_t(at));
    };
    put(0, {0x83, 0x00, 0x00, 0x00, 0x00, 0x50});
    put(6, {0x82, 0x00, 0x00, 0x00, 0x00, 0x68});
    put(12, {0x06, 'S', 'y', 's', 't', 'e', 'm'});
    put(52, {0x0A});
    put(56, {0x06, 'S', 'y', 's', 't', 'e', 'm'});
    put(96, {0x0A});
    return bytes;
}

void writeSettingsFile(const std::function<void(settings::TConfigRec&)>& change)
{
    settings::TConfigRec config = firstRunSettings();
    if (change)
        change(config);
    writeBytes(settings::configFileName, bytesOf(config));
}
