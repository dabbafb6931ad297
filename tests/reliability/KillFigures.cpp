// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/KillFigures.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

int survived = 0;

class KillFigures : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (survived > 0)
            std::cout << "crash test: " << survived
                      << " kills in the middle of a write survived, nothing lost\n";
    }
};

[[maybe_unused]] const auto* figures = ::testing::AddGlobalTestEnvironment(new KillFigures);

} // namespace

void countKillSurvived()
{
    ++survived;
}
