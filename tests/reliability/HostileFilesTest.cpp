// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile files in the working directory: each gives the program's ordinary
// behaviour or a clear error, never a crash, a read past a field or a file changed that is
// not ours.
#include "platform/core/Errors.h"
#include "settings/ConfigFile.h"
#include "size/NumberText.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using platform::EInOutError;
using settings::TConfigRec;

namespace {

std::vector<unsigned char> bytesOf(const TConfigRec& config)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&config);
    return {p, p + sizeof config};
}

TConfigRec someSettings()
{
    TConfigRec config{};
    settings::ApplyDefaults(config);
    config.AddrFont.Name.assign("Arial");
    config.SizeIndex = 4;
    return config;
}

class HostileSettingsFile : public ::testing::Test {
protected:
    ScopedWorkDir dir;
};

} // namespace

TEST_F(HostileSettingsFile, ZeroBytesReadBeyondTheEndAndKeepTheRecord)
{
    writeBytes("Postwain.Cfg", {});
    TConfigRec config = someSettings();
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "Read beyond end of file");
    EXPECT_EQ(bytesOf(config), bytesOf(someSettings()));
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "");
    EXPECT_EQ(readBytes("Postwain.Cfg"), bytesOf(someSettings()));
}

// The temporary file of a save named by a link, to a file that is not ours: the save fails
// without writing through the link, keeps the old settings and clears the way for the next.
TEST_F(HostileSettingsFile, ALinkNamedLikeTheTemporaryFile)
{
    const TConfigRec old = someSettings();
    settings::SaveConfig(old);
    writeBytes("elsewhere", {1, 2, 3});
    fs::create_symlink("elsewhere", "Postwain.Cfg.tmp");

    TConfigRec next = old;
    next.SizeIndex = 7;
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(next); }), "I/O error 40");
    EXPECT_EQ(readBytes("elsewhere"), (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(readBytes("Postwain.Cfg"), bytesOf(old));

    EXPECT_EQ(errorOf([&] { settings::SaveConfig(next); }), "");
    EXPECT_EQ(readBytes("Postwain.Cfg"), bytesOf(next));
    EXPECT_EQ(readBytes("elsewhere"), (std::vector<unsigned char>{1, 2, 3}));
}

// The settings file itself a link: loading reads through it; saving replaces the link with
// a file of ours and leaves its target alone.
TEST_F(HostileSettingsFile, TheSettingsFileALink)
{
    const TConfigRec linked = someSettings();
    writeBytes("elsewhere", bytesOf(linked));
    fs::create_symlink("elsewhere", "Postwain.Cfg");
    TConfigRec config{};
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "");
    EXPECT_EQ(bytesOf(config), bytesOf(linked));

    config.SizeIndex = 9;
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "");
    EXPECT_FALSE(fs::is_symlink("Postwain.Cfg"));
    EXPECT_EQ(readBytes("Postwain.Cfg"), bytesOf(config));
    EXPECT_EQ(readBytes("elsewhere"), bytesOf(linked));
}

TEST_F(HostileSettingsFile, ADirectoryNamedLikeTheTemporaryFile)
{
    const TConfigRec old = someSettings();
    settings::SaveConfig(old);
    fs::create_directory("Postwain.Cfg.tmp");
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(old); }), "File access denied");
    EXPECT_EQ(readBytes("Postwain.Cfg"), bytesOf(old));
    EXPECT_TRUE(fs::is_directory("Postwain.Cfg.tmp"));
}

// A text that holds a zero byte is named whole in the message, not cut at the zero.
TEST(HostileText, AZeroByteInANumberTextIsNamedWhole)
{
    const std::string text("4\0x5", 4);
    EXPECT_EQ(errorOf([&] { envsize::textToFloat(text); }),
              "'" + text + "' is not a valid floating point value");
}
