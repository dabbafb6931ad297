// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile files in the working directory: each gives the program's ordinary
// behaviour or a clear error, never a crash, a read past a field or a file changed that is
// not ours.
#include "platform/core/Errors.h"
#include "settings/ConfigFile.h"
#include "size/NumberText.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::EInOutError;
using settings::TConfigRec;

namespace {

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

// A temporary file left under its name by an earlier save, as another name of a file that
// is not ours or as a link to one: the save removes the name and makes it anew, never
// writing through it.
TEST_F(HostileSettingsFile, StaleTemporaryNames)
{
    const TConfigRec old = someSettings();
    TConfigRec next = old;
    next.SizeIndex = 7;
    const std::vector<unsigned char> other{1, 2, 3};
    for (const bool hardLink : {true, false}) {
        settings::SaveConfig(old);
        writeBytes("elsewhere", other);
        if (hardLink)
            fs::create_hard_link("elsewhere", "Postwain.Cfg.tmp");
        else
            fs::create_symlink("elsewhere", "Postwain.Cfg.tmp");
        EXPECT_EQ(errorOf([&] { settings::SaveConfig(next); }), "");
        EXPECT_EQ(readBytes("Postwain.Cfg"), bytesOf(next));
        EXPECT_EQ(readBytes("elsewhere"), other);
        EXPECT_FALSE(fileExists("Postwain.Cfg.tmp"));
    }
}

// The settings file itself a link: loading reads through it; saving replaces the file it
// leads to beside itself, and the link stays.
TEST_F(HostileSettingsFile, TheSettingsFileALink)
{
    const TConfigRec linked = someSettings();
    fs::create_directory("synced");
    writeBytes("synced/Settings", bytesOf(linked));
    fs::create_symlink("synced/Settings", "Postwain.Cfg");
    TConfigRec config{};
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "");
    EXPECT_EQ(bytesOf(config), bytesOf(linked));

    config.SizeIndex = 9;
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "");
    EXPECT_EQ(fs::read_symlink("Postwain.Cfg"), "synced/Settings");
    EXPECT_EQ(readBytes("synced/Settings"), bytesOf(config));
    EXPECT_EQ(std::distance(fs::directory_iterator("synced"), fs::directory_iterator()), 1)
        << "the save left a file beside the settings";
    EXPECT_FALSE(fileExists("Postwain.Cfg.tmp"));
    if (!HasFailure())
        std::cout << "links: a settings file behind a symbolic link into another folder loaded "
                     "and saved; the link stayed, the file was replaced beside itself\n";
}

// A settings file or temporary name that is a named pipe or a socket is refused before it is
// opened, and stays; the settings are left as they were.
TEST_F(HostileSettingsFile, SpecialFiles)
{
    const TConfigRec old = someSettings();
    for (const char* name : {"Postwain.Cfg", "Postwain.Cfg.tmp"}) {
        for (const bool pipe : {true, false}) {
            fs::remove("Postwain.Cfg");
            fs::remove("Postwain.Cfg.tmp");
            if (std::string(name) != "Postwain.Cfg")
                settings::SaveConfig(old);
            if (pipe)
                ::mkfifo(name, 0600);
            else
                makeSocket(name);
            const std::string message = "\"" + std::string(name) + "\" is " +
                                        (pipe ? "a named pipe" : "a socket") +
                                        ", not a regular file";
            TConfigRec config = old;
            if (std::string(name) == "Postwain.Cfg") {
                EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), message);
            } else {
                EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "");
                EXPECT_EQ(readBytes("Postwain.Cfg"), bytesOf(old));
            }
            EXPECT_EQ(errorOf([&] { settings::SaveConfig(old); }), message);
            EXPECT_EQ(fs::symlink_status(name).type(),
                      pipe ? fs::file_type::fifo : fs::file_type::socket);
        }
    }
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
    EXPECT_EQ(errorOf([&] { size::textToFloat(text); }),
              "'" + text + "' is not a valid floating point value");
}
