// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the program killed in the middle of a save of the settings or of a change to
// an address book: what it was writing is either still the old content or already the new.
#include "settings/ConfigFile.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/KillFigures.h"
#include "tests/support/Records.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

using settings::TConfigRec;

namespace {

TConfigRec settingsNumbered(int n)
{
    TConfigRec config{};
    settings::ApplyDefaults(config);
    config.AddrRecNo = n;
    config.RetRecNo = -n;
    config.AddrFont.Name.assign("Font " + std::to_string(n));
    return config;
}

void expectKilled(int status)
{
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child was not killed; status " << status;
}

// The settings file after a kill, with what the next run does with it.
void expectOldOrNew(const TConfigRec& old, const TConfigRec& written, const std::string& when)
{
    const auto file = readBytes(settings::configFileName);
    EXPECT_TRUE(file == bytesOf(old) || file == bytesOf(written))
        << when << ": the settings file holds " << file.size()
        << " bytes that are neither the old settings nor the new";
    TConfigRec loaded{};
    EXPECT_NO_THROW(settings::LoadConfig(loaded)) << when;
    EXPECT_NO_THROW(settings::SaveConfig(old)) << when << ": the next save";
    EXPECT_EQ(readBytes(settings::configFileName), bytesOf(old)) << when;
}

} // namespace

// The save stopped just before each of its file steps in turn.
TEST(CrashDuringSave, KilledBeforeEachStep)
{
    ScopedWorkDir dir;
    const TConfigRec old = settingsNumbered(1), written = settingsNumbered(2);
    settings::SaveConfig(old);

    StepFaults counter;
    {
        platform::ScopedFileFaults seam(counter);
        settings::SaveConfig(written);
    }
    const int steps = int(counter.seen.size());
    for (int k = 0; k <= steps; ++k) {
        settings::SaveConfig(old);
        const pid_t child = startChild([&] {
            KillAtStep killer(k);
            platform::ScopedFileFaults seam(killer);
            settings::SaveConfig(written);
            ::kill(::getpid(), SIGKILL); // after the last step
        });
        expectKilled(waitChild(child));
        expectOldOrNew(old, written, "killed before step " + std::to_string(k));
        countKillSurvived();
    }
}

// A copy that saves over and over, killed after a different delay each time, so that the
// kill falls anywhere in a save, also inside a system call.
TEST(CrashDuringSave, KilledAtRandomMoments)
{
    ScopedWorkDir dir;
    const TConfigRec a = settingsNumbered(10), b = settingsNumbered(11);
    settings::SaveConfig(a);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int kills = 0, first = 0;
    for (; kills < 300 && std::chrono::steady_clock::now() < deadline; ++kills) {
        const pid_t child = startChild([&] {
            for (int i = 0;; ++i)
                settings::SaveConfig(i % 2 ? a : b);
        });
        ::usleep(useconds_t(200 + (kills * 997) % 4000));
        ::kill(child, SIGKILL);
        expectKilled(waitChild(child));
        const auto file = readBytes(settings::configFileName);
        ASSERT_TRUE(file == bytesOf(a) || file == bytesOf(b))
            << "after kill " << kills << " the settings file holds " << file.size()
            << " bytes that are neither save";
        first += file == bytesOf(a);
        countKillSurvived();
    }
    EXPECT_GE(kills, 20);
    std::cout << "crash test: " << kills << " kills at random moments of saves: " << first
              << " left the one settings, " << kills - first << " the other\n";
}
