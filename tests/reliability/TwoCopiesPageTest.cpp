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
#include "tests/reliability/FaultActions.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPrinter>

#include <gtest/gtest.h>

#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <unistd.h>

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

namespace {

const char* const book = addressbook::addressBookName;

Bytes bookOf(std::initializer_list<const char*> names)
{
    Bytes bytes;
    for (const char* name : names) {
        addressbook::TAddrRec record{};
        record.Line1.assign(name);
        record.Line2.assign("Street");
        const auto* p = reinterpret_cast<const unsigned char*>(&record);
        bytes.insert(bytes.end(), p, p + sizeof record);
    }
    return bytes;
}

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

struct RecipientPage {
    explicit RecipientPage(ActionWorld& world)
        : world(world)
    {
        world.wizard->start();
        world.click(world.wizard->IntroForm, "NextBtn");
        world.click(world.wizard->SizeForm, "NextBtn");
    }
    void click(const char* button) { world.click(world.wizard->AddrForm, button); }
    QString memo() const
    {
        return world.wizard->AddrForm->findChild<QPlainTextEdit*>("AddressMemo")->toPlainText();
    }
    QString caption() const
    {
        return world.wizard->AddrForm->findChild<QGroupBox*>("AddrBox")->title();
    }
    int choices() const
    {
        return world.wizard->AddrForm->findChild<QComboBox*>("AddrChoice")->count();
    }
    std::int32_t current() const { return world.wizard->AddrForm->CurAddrRec; }

    ActionWorld& world;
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
        {"a record before the one on show", 2, "Dee", 2, bookOf({"Ann", "Bob", "Eve", "Fay"})},
        {"the record on show", 3, "Eve", 3, bookOf({"Ann", "Bob", "Cy", "Fay"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ActionWorld world;
        writeBytes(book, bookOf({"Ann", "Bob", "Cy", "Dee", "Eve", "Fay"}));
        RecipientPage page(world);
        for (int i = 0; i < 3; ++i)
            page.click("DownBtn");
        ASSERT_EQ(page.memo(), shown("Dee"));
        world.dialogs.take();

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
    ActionWorld world;
    writeBytes(book, bookOf({"Ann", "Bob", "Cy"}));
    RecipientPage page(world);
    page.click("DownBtn");
    page.click("DownBtn");
    ASSERT_EQ(page.current(), 2);
    world.dialogs.take();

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
    EXPECT_EQ(readBytes(book), bookOf({"Ann", "Bob", "Cy"}));
    EXPECT_EQ(page.current(), 2);
    EXPECT_EQ(page.memo(), shown("Cy"));
    page.click("DelBtn");
    EXPECT_EQ(readBytes(book), bookOf({"Ann", "Bob"}));

    if (!HasFailure())
        std::cout << "two copies: Prev Addr waited " << inSeconds(waited)
                  << " for the other copy's lock, then showed I/O error 32; the index stayed "
                     "on the record shown, and the next Del Addr deleted nothing\n";
}

namespace {

Bytes printedSettings()
{
    settings::TConfigRec config{};
    settings::ApplyDefaults(config);
    config.AddrFont.Name.assign("Liberation Serif");
    config.AddrFont.Size = 14;
    config.SizeIndex = 3;
    config.FeedOrientation = 1;
    const auto* p = reinterpret_cast<const unsigned char*>(&config);
    return {p, p + sizeof config};
}

Bytes bytesOf(const settings::TConfigRec& config)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&config);
    return {p, p + sizeof config};
}

} // namespace

// Started while the other copy holds the lock for a moment, the wizard waits for it and loads
// the settings.
TEST(TwoCopiesPages, ACopyStartedUnderTheLockLoadsTheSettingsOnceItIsFree)
{
    ActionWorld world;
    writeBytes(settings::configFileName, printedSettings());
    double waited = 0;
    {
        LockingCopy other(std::chrono::milliseconds(300));
        const auto start = Clock::now();
        world.wizard->start();
        waited = secondsSince(start);
    }
    EXPECT_EQ(world.dialogs.take(), QStringList{});
    EXPECT_EQ(bytesOf(world.wizard->IntroForm->Config), printedSettings());
    EXPECT_TRUE(world.wizard->IntroForm->configLoaded());
    if (!HasFailure())
        std::cout << "two copies: a copy started while the other held the lock for 0.30 s "
                     "loaded the settings after "
                  << inSeconds(waited) << "\n";
}

// Started while the other copy holds the lock for longer than the wait, the wizard cannot
// load the settings; its Finish prints and leaves the settings file as it is.
TEST(TwoCopiesPages, ACopyThatCouldNotLoadTheSettingsDoesNotOverwriteThem)
{
    ActionWorld world;
    writeBytes(settings::configFileName, printedSettings());
    {
        LockingCopy other(std::chrono::milliseconds(2500));
        world.wizard->start();
    }
    EXPECT_EQ(world.dialogs.take(), QStringList{"error: I/O error 32"});
    EXPECT_FALSE(world.wizard->IntroForm->configLoaded());

    const QString printout = QString::fromStdString((world.dir.path() / "envelope.pdf").string());
    world.dialogs.answerPrint(true, [printout](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printout);
    });
    for (WizardPage* p : {static_cast<WizardPage*>(world.wizard->IntroForm),
                          static_cast<WizardPage*>(world.wizard->SizeForm),
                          static_cast<WizardPage*>(world.wizard->AddrForm),
                          static_cast<WizardPage*>(world.wizard->RetForm),
                          static_cast<WizardPage*>(world.wizard->DetForm)})
        world.click(p, "NextBtn");
    world.click(world.wizard->PrnForm, "FinishBtn");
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
