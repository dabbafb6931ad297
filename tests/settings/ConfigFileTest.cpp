// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ConfigFile.h"
#include "platform/core/Errors.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/Records.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using platform::FileStep;
using settings::TConfigRec;

namespace {

std::vector<unsigned char> pattern(std::size_t n)
{
    std::vector<unsigned char> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(0xA0 + i * 7);
    return v;
}

class ConfigFileTest : public ::testing::Test {
protected:
    ScopedWorkDir dir;
    TConfigRec config{};
};

} // namespace

TEST_F(ConfigFileTest, DefaultsOnAFreshRecordAreTheFirstRunFile)
{
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "");
    EXPECT_EQ(bytesOf(config), firstRunSettingsBytes());
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "");
    EXPECT_EQ(readBytes("Postwain.Cfg"), firstRunSettingsBytes());
    EXPECT_FALSE(fileExists("Postwain.Cfg.tmp"));
}

TEST_F(ConfigFileTest, DefaultsLeaveTheBytesWithoutValue)
{
    std::memset(&config, 0xEE, sizeof config);
    settings::ApplyDefaults(config);
    const auto b = bytesOf(config);
    EXPECT_EQ(b[19], 0xEE) << "name bytes past the length";
    EXPECT_EQ(b[45], 0xEE) << "reserved bytes";
    EXPECT_EQ(b[12], 6);
    EXPECT_EQ(config.AddrFont.Style, 0);
    EXPECT_EQ(config.SizeIndex, 0);
}

TEST_F(ConfigFileTest, ADirectoryOfThatNameCountsAsNoFile)
{
    std::filesystem::create_directory("Postwain.Cfg");
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "");
    EXPECT_EQ(bytesOf(config), firstRunSettingsBytes());
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "File access denied");
    EXPECT_TRUE(std::filesystem::is_directory("Postwain.Cfg"));
    EXPECT_FALSE(fileExists("Postwain.Cfg.tmp"));
}

TEST_F(ConfigFileTest, ShortAndLongFiles)
{
    writeBytes("Postwain.Cfg", pattern(119));
    std::memset(&config, 0x55, sizeof config);
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "Read beyond end of file");
    auto b = bytesOf(config);
    EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 119), pattern(119));
    EXPECT_EQ(b[119], 0x55) << "the top byte of SizeIndex keeps its value";

    writeBytes("Postwain.Cfg", pattern(200));
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "");
    EXPECT_EQ(bytesOf(config), pattern(120));
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "");
    EXPECT_EQ(readBytes("Postwain.Cfg"), pattern(120));
}

TEST_F(ConfigFileTest, SaveWritesTheBytesWithoutValueAsHeld)
{
    std::memcpy(&config, pattern(120).data(), 120);
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "");
    EXPECT_EQ(readBytes("Postwain.Cfg"), pattern(120));
}

TEST_F(ConfigFileTest, FileIsClosedAfterEveryLoadAndSave)
{
    const int before = openDescriptorCount();
    writeBytes("Postwain.Cfg", pattern(50));
    errorOf([&] { settings::LoadConfig(config); });
    EXPECT_EQ(openDescriptorCount(), before);
    errorOf([&] { settings::SaveConfig(config); });
    errorOf([&] { settings::LoadConfig(config); });
    EXPECT_EQ(openDescriptorCount(), before);
}

// A save that fails at any step leaves the old settings file exactly as it was.
TEST_F(ConfigFileTest, AFailedSaveKeepsTheOldFile)
{
    writeBytes("Postwain.Cfg", firstRunSettingsBytes());
    std::memcpy(&config, pattern(120).data(), 120);

    StepFaults counter;
    {
        platform::ScopedFileFaults seam(counter);
        ASSERT_EQ(errorOf([&] { settings::SaveConfig(config); }), "");
    }
    const auto steps = counter.seen;
    const int before = openDescriptorCount();
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) { // the last step flushes the directory
        writeBytes("Postwain.Cfg", firstRunSettingsBytes());
        StepFaults faults;
        faults.failStep(int(i));
        platform::ScopedFileFaults seam(faults);
        const std::string message = errorOf([&] { settings::SaveConfig(config); });
        const auto step = platform::fileStepName(steps[i]);
        EXPECT_NE(message, "") << step;
        if (steps[i] == FileStep::Write) {
            EXPECT_EQ(message, "Disk full");
        }
        EXPECT_EQ(readBytes("Postwain.Cfg"), firstRunSettingsBytes()) << step;
        EXPECT_FALSE(fileExists("Postwain.Cfg.tmp")) << step;
        EXPECT_EQ(openDescriptorCount(), before) << step;
    }
}

TEST_F(ConfigFileTest, LoadFailuresCloseTheFile)
{
    writeBytes("Postwain.Cfg", pattern(120));
    const int before = openDescriptorCount();
    for (const FileStep step : {FileStep::Open, FileStep::Read, FileStep::Close}) {
        StepFaults faults;
        faults.failOccurrence(step, 0);
        platform::ScopedFileFaults seam(faults);
        EXPECT_NE(errorOf([&] { settings::LoadConfig(config); }), "")
            << platform::fileStepName(step);
        EXPECT_EQ(openDescriptorCount(), before);
    }
}

TEST(FontName, StoringCutsToCapacityAndKeepsTheLaterBytes)
{
    settings::TFontRec font{};
    font.Name.assign("Times New Roman");
    font.Name.assign("Arial");
    const auto* b = reinterpret_cast<const unsigned char*>(&font);
    EXPECT_EQ(std::vector<unsigned char>(b, b + 6),
              (std::vector<unsigned char>{0x05, 'A', 'r', 'i', 'a', 'l'}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b) + 6, 10), " New Roman");
    EXPECT_EQ(font.Name.text(), "Arial");

    font.Name.assign(std::string(40, 'N'));
    EXPECT_EQ(b[0], 0x1F);
    EXPECT_EQ(font.Name.text(), std::string(31, 'N'));

    font.Name.Length = 200; // damaged: read no further than the field
    EXPECT_EQ(font.Name.text().size(), 31u);
}

using PermissionsConfigFile = OrdinaryUserOnly<>;

TEST_F(PermissionsConfigFile, ReadOnlySettingsFile)
{
    ScopedWorkDir dir;
    writeBytes("Postwain.Cfg", pattern(120));
    ::chmod("Postwain.Cfg", 0444);
    TConfigRec config{};
    EXPECT_EQ(errorOf([&] { settings::LoadConfig(config); }), "File access denied");
    EXPECT_EQ(bytesOf(config), std::vector<unsigned char>(120, 0));
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "File access denied");
    EXPECT_EQ(readBytes("Postwain.Cfg"), pattern(120));
    EXPECT_FALSE(fileExists("Postwain.Cfg.tmp"));
}

TEST_F(PermissionsConfigFile, ADirectoryThatCannotBeWritten)
{
    ScopedWorkDir dir;
    writeBytes("Postwain.Cfg", pattern(120));
    ::chmod(".", 0555);
    TConfigRec config{};
    EXPECT_EQ(errorOf([&] { settings::SaveConfig(config); }), "File access denied");
    ::chmod(".", 0755);
    EXPECT_EQ(readBytes("Postwain.Cfg"), pattern(120));
}
