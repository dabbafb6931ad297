// SPDX-License-Identifier: GPL-3.0-or-later
#include "size/SizeCatalogue.h"

namespace size {

const std::array<TSizeEntry, SizeCount> SizeCatalogue{{
    {"6 3/4 Envelope, 3 5/8- by 6 1/2-inches", "6.5", "3.625"},
    {"Monarch Envelope, 3 7/8- by 7 1/2-inches", "7.5", "3.875"},
    {"#9 Envelope, 3 7/8- by 8 7/8-inches", "8.875", "3.875"},
    {"#10 Envelope, 4 1/8- by 9 1/2-inches", "9.5", "4.125"},
    {"#11 Envelope, 4 1/2- by 10 3/8-inches", "10.375", "4.5"},
    {"#12 Envelope, 4 3/4- by 11-inches", "11.0", "4.75"},
    {"#14 Envelope, 5 by 11 1/2-inches", "11.5", "5.0"},
    {"Photo Mailer, 6 by 9-inches", "9.0", "6.0"},
    {"Greeting Card, 5 by 7-inches", "7.0", "5.0"},
    {"Greeting Card, 4 3/4 by 6 3/4-inches", "6.75", "4.75"},
    {"Greeting Card, 4 3/8 by 6 1/4-inches", "6.25", "4.375"},
}};

const TSizeEntry* sizeEntry(int index)
{
    if (index < 0 || index >= SizeCount)
        return nullptr;
    return &SizeCatalogue[static_cast<std::size_t>(index)];
}

} // namespace size
