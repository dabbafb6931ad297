// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Names each test of a parameterised suite after the `name` of its row, as in
// INSTANTIATE_TEST_SUITE_P(Book, DeleteRecordCase, testing::ValuesIn(cases), byRowName).
inline constexpr auto byRowName = [](const auto& row) { return std::string(row.param.name); };
