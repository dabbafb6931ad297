// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/FaultActions.h"

#include "app/IntroUnit.h"
#include "size/SizeUnit.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using platform::FileStep;

FileSnapshot FileSnapshot::take()
{
    FileSnapshot snapshot;
    for (const auto& entry : fs::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            snapshot.others[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            snapshot.files[name] = readBytes(name);
        else
            snapshot.others[name] = "directory";
    }
    return snapshot;
}

int FailedStep::indexOf(FileStep kind, int occurrence) const
{
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == kind && occurrence-- == 0)
            return int(i);
    return -1;
}

namespace {

// A settings file as a print leaves it: not the defaults, so that a load shows.
Bytes printedSettings()
{
    settings::TConfigRec config = firstRunSettings();
    config.AddrFont.Name.assign("Times New Roman");
    config.AddrFont.Size = 14;
    config.RetFont.Style = platform::fsBold;
    config.AddrRecNo = 1;
    config.RetRecNo = 2;
    config.FeedOrientation = 1;
    config.FeedPosition = 2;
    config.SizeIndex = 3;
    return bytesOf(config);
}

// The welcome page's activation: the load of the settings.
FaultAction loadAction()
{
    FaultAction action;
    action.name = "load (welcome page activation)";
    action.testName = "Load";
    action.prepare = [](WizardDriver&) { writeBytes("Postwain.Cfg", printedSettings()); };
    action.perform = [](WizardDriver& world) { world.start(); };
    action.check = [](WizardDriver& world, const FailedStep& failed) {
        EXPECT_EQ(FileSnapshot::take(), failed.before) << "a load changed a file";
        EXPECT_EQ(world.wizard.currentPage(), world.wizard.IntroForm);
        EXPECT_TRUE(world.wizard.IntroForm->isVisible());
        // The bytes read replace the first bytes of the record; the others keep what they
        // held, at the first activation nothing but zeros.
        const auto config = bytesOf(world.wizard.IntroForm->Config);
        const auto file = printedSettings();
        std::size_t taken = 0;
        while (taken < config.size() && config[taken] == file[taken])
            ++taken;
        EXPECT_TRUE(std::all_of(config.begin() + long(taken), config.end(), [](unsigned char b) {
            return b == 0;
        })) << "the record holds bytes that are neither the file's nor the ones it held";
        EXPECT_EQ(world.quitRequests, 0);
    };
    action.retry = [](WizardDriver& world) {
        // Next and then Back on the size page show the welcome page again, which loads again.
        world.click(world.wizard.IntroForm, "NextBtn");
        world.click(world.wizard.SizeForm, "BackBtn");
        EXPECT_EQ(bytesOf(world.wizard.IntroForm->Config), printedSettings());
    };
    return action;
}

} // namespace

const std::vector<const FaultAction*>& faultActions()
{
    static const std::vector<FaultAction> actions = [] {
        std::vector<FaultAction> all{loadAction()};
        for (auto part : {bookActions(), finishActions(), importActions()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    static const std::vector<const FaultAction*> pointers = [] {
        std::vector<const FaultAction*> p;
        for (const FaultAction& action : actions)
            p.push_back(&action);
        return p;
    }();
    return pointers;
}
