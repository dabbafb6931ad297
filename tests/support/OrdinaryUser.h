// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

// True when file modes do not bind this process (root).
inline bool fileModesIgnored()
{
    return ::geteuid() == 0;
}

// For the tests that need file modes to bind, which root ignores: under root they skip
// themselves. Their suites' names start with "Permissions", and postwain_permission_test runs
// those again as the user nobody. `Fixture` is the suite they would otherwise use.
template <typename Fixture = ::testing::Test> class OrdinaryUserOnly : public Fixture {
protected:
    void SetUp() override
    {
        if (fileModesIgnored())
            GTEST_SKIP() << "file modes do not bind root; this runs again as the user nobody";
        Fixture::SetUp();
    }
};
