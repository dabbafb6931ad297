// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/AddrRec.h"

namespace addressbook {

BuiltRecord LinesToRecord(const std::vector<std::string>& lines)
{
    BuiltRecord built{TAddrRec{}, false};
    std::size_t slot = 0;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        if (number >= addrLineCount) {
            built.overflow = true;
            break;
        }
        if (lines[number].empty())
            continue;
        (built.record.*addrLines[slot]).assign(lines[number]);
        ++slot;
    }
    return built;
}

std::vector<std::string> RecordToLines(const TAddrRec& record)
{
    std::vector<std::string> lines;
    for (const auto slot : addrLines) {
        const AddrLine& line = record.*slot;
        if (line.length() > 0)
            lines.push_back(line.text());
    }
    return lines;
}

} // namespace addressbook
