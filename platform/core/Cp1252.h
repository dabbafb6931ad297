// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Text in the data files is single-byte Windows-1252, the character set of the books and
// settings files that earlier versions of the program wrote.

// A character that Windows-1252 cannot hold becomes "?".
std::string encodeCp1252(std::u16string_view text);
std::u16string decodeCp1252(std::string_view bytes);

} // namespace platform
