// SPDX-License-Identifier: GPL-3.0-or-later
// Finish on the orientation page, and a whole run of the wizard from its start to Finish.
#include "tests/reliability/FaultActions.h"

#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "print/PrnUnit.h"
#include "settings/ConfigFile.h"
#include "size/SizeUnit.h"
#include "tests/support/Records.h"

#include <QDir>

#include <gtest/gtest.h>

using platform::FileStep;

namespace {

const char* const printout = "envelope.pdf";

// The settings of an earlier run, which every page changes when it is passed with Next.
Bytes earlierSettings()
{
    settings::TConfigRec config = firstRunSettings();
    config.SizeIndex = 5;
    config.FeedOrientation = 1;
    config.FeedPosition = 2;
    config.AddrFont.Name.assign("Liberation Serif");
    config.AddrFont.Size = 12;
    return bytesOf(config);
}

const char* const recipientBook = "Address.Fil";
const char* const returnBook = "Return.Fil";

void answerPrintToFile(WizardDriver& world)
{
    world.answerPrintToFile(QDir::current().absoluteFilePath(QString::fromLatin1(printout)));
}

void walkToFinish(WizardDriver& world)
{
    world.start();
    world.walkTo(world.wizard.PrnForm);
}

// The settings file after a save that failed at that step: the old settings until the new
// file has replaced them by rename, the new ones after that; never anything else.
void expectOldOrNewSettings(WizardDriver& world, const FailedStep& failed)
{
    const Bytes file = readBytes(settings::configFileName);
    const Bytes written = bytesOf(world.wizard.IntroForm->Config);
    const bool renamed = failed.after(FileStep::Rename);
    EXPECT_EQ(file, renamed ? written : earlierSettings())
        << (renamed ? "the new settings were lost" : "a failed save changed the old settings");
    EXPECT_FALSE(fileExists("Postwain.Cfg.tmp")) << "a failed save left its temporary file";
}

FaultAction saveAction()
{
    FaultAction action;
    action.name = "save (Finish on the orientation page)";
    action.testName = "Save";
    action.prepare = [](WizardDriver& world) {
        writeBytes(settings::configFileName, earlierSettings());
        walkToFinish(world);
        answerPrintToFile(world);
    };
    action.perform = [](WizardDriver& world) { world.click(world.wizard.PrnForm, "FinishBtn"); };
    action.check = [](WizardDriver& world, const FailedStep& failed) {
        expectOldOrNewSettings(world, failed);
        // The envelope was printed; the program does not end and stays on the page.
        EXPECT_TRUE(fileExists(printout));
        EXPECT_EQ(world.quitRequests, 0);
        EXPECT_EQ(world.wizard.currentPage(), world.wizard.PrnForm);
        EXPECT_TRUE(world.wizard.PrnForm->isVisible());
    };
    action.retry = [](WizardDriver& world) {
        answerPrintToFile(world);
        world.click(world.wizard.PrnForm, "FinishBtn");
        EXPECT_EQ(world.quitRequests, 1);
        EXPECT_EQ(readBytes(settings::configFileName), bytesOf(world.wizard.IntroForm->Config));
    };
    return action;
}

// From the start to Finish with both books in use. Whatever step fails, the user goes on
// through the pages: only the save's own failure keeps the program from ending.
FaultAction wholeRunAction()
{
    FaultAction action;
    action.name = "Finish run (start to Finish, both books listed)";
    action.testName = "WholeRun";
    action.endsAtTheError = false;
    action.prepare = [](WizardDriver& world) {
        writeBytes(settings::configFileName, earlierSettings());
        writeBytes(recipientBook, bookOf({"Ann", "Bob"}, "Somewhere"));
        writeBytes(returnBook, bookOf({"Home", "Office", "Shop"}, "Somewhere"));
        answerPrintToFile(world);
    };
    action.perform = [](WizardDriver& world) {
        walkToFinish(world);
        world.click(world.wizard.PrnForm, "FinishBtn");
    };
    action.check = [](WizardDriver& world, const FailedStep& failed) {
        EXPECT_EQ(readBytes(recipientBook), bookOf({"Ann", "Bob"}, "Somewhere"));
        EXPECT_EQ(readBytes(returnBook), bookOf({"Home", "Office", "Shop"}, "Somewhere"));
        EXPECT_TRUE(fileExists(printout));
        const QStringList& shown = failed.shown;
        const bool inTheSave = shown.indexOf(QStringLiteral("print")) >= 0 &&
                               shown.indexOf(QStringLiteral("print")) < shown.size() - 1;
        if (!world.wizard.IntroForm->configLoaded()) {
            // The settings file could not be read at the start: the record holds nothing of
            // it, and does not replace it.
            EXPECT_EQ(world.quitRequests, 1);
            EXPECT_EQ(readBytes(settings::configFileName), earlierSettings());
            EXPECT_TRUE(shown.contains(QStringLiteral(
                "alert: The settings were not saved: \"Postwain.Cfg\" could not be read when "
                "Postwain started, so it was left as it is.")))
                << shown.join(" | ").toStdString();
        } else if (inTheSave) {
            EXPECT_EQ(world.quitRequests, 0);
            EXPECT_EQ(world.wizard.currentPage(), world.wizard.PrnForm);
            expectOldOrNewSettings(world, failed);
        } else {
            EXPECT_EQ(world.quitRequests, 1) << "a failure before the print stopped the run";
            EXPECT_EQ(readBytes(settings::configFileName), bytesOf(world.wizard.IntroForm->Config));
        }
    };
    return action;
}

} // namespace

std::vector<FaultAction> finishActions()
{
    return {saveAction(), wholeRunAction()};
}
