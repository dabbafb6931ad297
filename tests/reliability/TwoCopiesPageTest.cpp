// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program in one folder: the wizard, driven through its pages, and a forked
// process doing at that moment what the other copy's page would do to the same files.
#include "addressbook/AddrBook.h"
#include "addressbook/AddrUnit.h"
#include "addressbook/RetUnit.h"
#include "app/DetUnit.h"
#include "app/IntroUnit.h"
#include "print/PrnUnit.h"
#include "settings/ConfigFile.h"
#include "size/SizeUnit.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/support/AddressPages.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

const char* const book = addressbook::addressBookName;

QString shown(const char* name)
{
    return QString::fromLatin1(name) + QStringLiteral("\nStreet");
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string inSeconds(double seconds)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << seconds << " s";
    return text.str();
}

// The recipient page of a wizard started in the working directory.
struct RecipientPage {
    explicit RecipientPage(WizardDriver& runWorld)
        : world(runWorld)
    {
        world.start();
        world.walkTo(world.wizard.AddrForm);
    }
    void click(const char* button) { world.click(world.wizard.AddrForm, button); }
    QString memo() const
    {
        return world.wizard.AddrForm->findChild<QPlainTextEdit*>(recipientPage.memo)->toPlainText();
    }
    QString caption() const
    {
        return world.wizard.AddrForm->findChild<QGroupBox*>("AddrBox")->title();
    }
    int choices() const
    {
        return world.wizard.AddrForm->findChild<QComboBox*>(recipientPage.choice)->count();
    }
    std::int32_t current() const { return recipientPage.current(world.wizard); }

    WizardDriver& world;
};

const QString changedByAnotherCopy =
    QStringLiteral("alert: The address book \"Address.Fil\" was changed by another copy of "
                   "Postwain. The page now shows the book as it is.");

} // namespace

// The page shows record #4 of six; the other copy deletes a record. Del Addr then deletes
// nothing, says why and shows the book as it is: the record that was on show at its new
// place, or, when the other copy took that very record, the one now at its index.
TEST(TwoCopiesPages, AStaleDelAddrDeletesNothingAndSaysWhy)
{
    const struct {
        const char* what;
        std::int32_t deletedByTheOther;
        const char* shownAfter;
        std::int32_t currentAfter;
        Bytes bookAfterSecondDelete;
    } cases[] = {
        {"a record before the one on show", 2, "Dee", 2,
         bookOf({"Ann", "Bob", "Eve", "Fay"}, "Street")},
        {"the record on show", 3, "Eve", 3, bookOf({"Ann", "Bob", "Cy", "Fay"}, "Street")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedWorkDir dir;
        WizardDriver world;
        writeBytes(book, bookOf({"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"}, "Street"));
        RecipientPage page(world);
        for (int i = 0; i < 3; ++i)
            page.click("DownBtn");
        ASSERT_EQ(page.memo(), shown("Dee"));
        world.dialogs.forgetSetUp();

        waitChild(startChild([&] { addressbook::DeleteRecord(book, c.deletedByTheOther); }));
        const Bytes changed = readBytes(book);
        page.click("DelBtn");
        EXPECT_EQ(readBytes(book), changed) << "a record was deleted that the page did not show";
        EXPECT_EQ(world.dialogs.take(), (QStringList{"beep", changedByAnotherCopy}));
        EXPECT_EQ(page.memo(), shown(c.shownAfter));
        EXPECT_EQ(page.current(), c.currentAfter);
        EXPECT_EQ(page.choices(), 5);
        EXPECT_EQ(page.caption(), QStringLiteral("Address (Record #%1)").arg(c.currentAfter + 1));

        page.click("DelBtn");
        EXPECT_EQ(readBytes(book), c.bookAfterSecondDelete) << "the record shown was not deleted";
        EXPECT_EQ(world.dialogs.take(), QStringList{});
    }
    if (!HasFailure())
        std::cout << "two copies: a Del Addr after the other copy had deleted a record before "
                     "the one shown, or that one, deleted nothing, said why and showed the book "
                     "as it is; the next Del Addr deleted the record shown\n";
}

// Prev Addr meets the other copy's lock for longer than it waits. The read fails, the index
// stays on the record that the memo shows, and the next Del Addr deletes nothing it did not
// show.
TEST(TwoCopiesPages, AFailedPrevAddrLeavesTheIndexOnTheRecordShown)
{
    ScopedWorkDir dir;
    WizardDriver world;
    writeBytes(book, bookOf({"Ann", "Bob", "Cy"}, "Street"));
    RecipientPage page(world);
    page.click("DownBtn");
    page.click("DownBtn");
    ASSERT_EQ(page.current(), 2);
    world.dialogs.forgetSetUp();

    double waited = 0;
    {
        LockingCopy other(std::chrono::milliseconds(2500));
        const auto start = Clock::now();
        page.click("UpBtn");
        waited = secondsSince(start);
        EXPECT_EQ(world.dialogs.take(), QStringList{"error: I/O error 32"});
    }
    EXPECT_GE(waited, 1.9) << "the lock was not waited for";
    EXPECT_EQ(page.current(), 2);
    EXPECT_EQ(page.memo(), shown("Cy"));
    EXPECT_EQ(page.caption(), QStringLiteral("Address (Record #3)"));

    // The read failed, so no record is on show that Del Addr could check: it deletes nothing
    // and shows the book again; the Del Addr after that deletes the record shown.
    page.click("DelBtn");
    EXPECT_EQ(world.dialogs.take(), QStringList{"beep"});
    EXPECT_EQ(readBytes(book), bookOf({"Ann", "Bob", "Cy"}, "Street"));
    EXPECT_EQ(page.current(), 2);
    EXPECT_EQ(page.memo(), shown("Cy"));
    page.click("DelBtn");
    EXPECT_EQ(readBytes(book), bookOf({"Ann", "Bob"}, "Street"));

    if (!HasFailure())
        std::cout << "two copies: Prev Addr waited " << inSeconds(waited)
                  << " for the other copy's lock, then showed I/O error 32; the index stayed "
                     "on the record shown, and the next Del Addr deleted nothing\n";
}

namespace {

Bytes printedSettings()
{
    settings::TConfigRec config = firstRunSettings();
    config.AddrFont.Name.assign("Liberation Serif");
    config.AddrFont.Size = 14;
    config.SizeIndex = 3;
    config.FeedOrientation = 1;
    return bytesOf(config);
}

} // namespace

// Started while the other copy holds the lock for a moment, the wizard waits for it and loads
// the settings.
TEST(TwoCopiesPages, ACopyStartedUnderTheLockLoadsTheSettingsOnceItIsFree)
{
    ScopedWorkDir dir;
    WizardDriver world;
    writeBytes(settings::configFileName, printedSettings());
    double waited = 0;
    {
        LockingCopy other(std::chrono::milliseconds(300));
        const auto start = Clock::now();
        world.start();
        waited = secondsSince(start);
    }
    EXPECT_EQ(world.dialogs.take(), QStringList{});
    EXPECT_EQ(bytesOf(world.wizard.IntroForm->Config), printedSettings());
    EXPECT_TRUE(world.wizard.IntroForm->configLoaded());
    if (!HasFailure())
        std::cout << "two copies: a copy started while the other held the lock for 0.30 s "
                     "loaded the settings after "
                  << inSeconds(waited) << "\n";
}

// Started while the other copy holds the lock for longer than the wait, the wizard cannot
// load the settings; its Finish prints and leaves the settings file as it is.
TEST(TwoCopiesPages, ACopyThatCouldNotLoadTheSettingsDoesNotOverwriteThem)
{
    ScopedWorkDir dir;
    WizardDriver world;
    writeBytes(settings::configFileName, printedSettings());
    {
        LockingCopy other(std::chrono::milliseconds(2500));
        world.start();
    }
    EXPECT_EQ(world.dialogs.take(), QStringList{"error: I/O error 32"});
    EXPECT_FALSE(world.wizard.IntroForm->configLoaded());

    world.answerPrintToFile(QString::fromStdString((dir.path() / "envelope.pdf").string()));
    world.walkTo(world.wizard.PrnForm);
    world.click(world.wizard.PrnForm, "FinishBtn");
    EXPECT_EQ(world.dialogs.take(),
              (QStringList{"print", "beep",
                           "alert: The settings were not saved: \"Postwain.Cfg\" could not be "
                           "read when Postwain started, so it was left as it is."}));
    EXPECT_EQ(world.quitRequests, 1);
    EXPECT_TRUE(fileExists("envelope.pdf"));
    EXPECT_EQ(readBytes(settings::configFileName), printedSettings());
    if (!HasFailure())
        std::cout << "two copies: a copy that met the other's lock for 2.5 s at its start "
                     "printed on Finish and left the settings file unchanged\n";
}
