// SPDX-License-Identifier: GPL-3.0-or-later
// The actions of the two address pages that touch their books.
#include "tests/reliability/FaultActions.h"

#include "addressbook/AddrBook.h"
#include "addressbook/AddressPage.h"
#include "tests/support/AddressPages.h"
#include "tests/support/Records.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using addressbook::TAddrRec;
using platform::FileStep;

namespace {

// The actions of each page, from the record at index 1 or a fresh page.
const AddressPageNames* const bookPages[] = {&recipientPage, &returnPage};

// Brings a fresh wizard to the page before this one, whose Next shows this one.
void reachPrevious(const AddressPageNames& p, WizardDriver& world)
{
    world.start();
    world.walkTo(p.previous(world.wizard));
}

const Bytes ann = recordBytes({"Ann Archer", "1 Arrow Lane"});
const Bytes bob = recordBytes({"Bob Baker", "2 Bread Street", "Bakersfield"});
const Bytes cy = recordBytes({"Cy Cooper", "3 Cask Road"});
const Bytes added = recordBytes({"Dee Dyer", "4 Dye Works"});
constexpr std::size_t recordSize = sizeof(TAddrRec);

const Bytes threeRecords = join({ann, bob, cy});
const QStringList threeChoices{"Ann Archer", "Bob Baker", "Cy Cooper"};

// The page's widgets that the failure handling speaks of.
struct PageView {
    QString memo;
    QStringList choices;
    int selected;
    bool delEnabled;
    QString caption;
    std::int32_t current;
    bool shown;

    static PageView of(const AddressPageNames& bookPage, const app::Wizard& wizard)
    {
        app::WizardPage* page = bookPage.page(wizard);
        auto* choice = page->findChild<QComboBox*>(QString::fromLatin1(bookPage.choice));
        PageView view;
        view.memo =
            page->findChild<QPlainTextEdit*>(QString::fromLatin1(bookPage.memo))->toPlainText();
        for (int i = 0; i < choice->count(); ++i)
            view.choices << choice->itemText(i);
        view.selected = choice->currentIndex();
        view.delEnabled = page->findChild<QPushButton*>(QStringLiteral("DelBtn"))->isEnabled();
        view.caption = page->findChild<QGroupBox*>(QStringLiteral("AddrBox"))->title();
        view.current = bookPage.current(wizard);
        view.shown = page->isVisible() && wizard.currentPage() == page;
        return view;
    }
};

std::ostream& operator<<(std::ostream& out, const PageView& v)
{
    return out << "memo \"" << v.memo.toStdString() << "\", choices ["
               << v.choices.join(", ").toStdString() << "], selected " << v.selected
               << ", Del Addr " << (v.delEnabled ? "on" : "off") << ", caption \""
               << v.caption.toStdString() << "\", current " << v.current;
}

// The page, shown after its book was listed, shows the record at index 1 with the user's
// own text typed over it.
void showSecondRecordEdited(const AddressPageNames& bookPage, WizardDriver& world)
{
    writeBytes(bookPage.book, threeRecords);
    reachPrevious(bookPage, world);
    world.click(world.wizard.currentPage(), "NextBtn");
    world.click(bookPage.page(world.wizard), "DownBtn");
}

void typeIntoMemo(const AddressPageNames& bookPage, WizardDriver& world, const QString& text)
{
    auto* memo =
        bookPage.page(world.wizard)->findChild<QPlainTextEdit*>(QString::fromLatin1(bookPage.memo));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

// The book holds the old records whole, then at most part of the new record: what a failed
// append whose cut back failed too may leave.
void expectOldBookOrWithRecord(const Bytes& old, const Bytes& book, const Bytes& record)
{
    const bool oldWhole =
        book.size() >= old.size() && std::equal(old.begin(), old.end(), book.begin());
    ASSERT_TRUE(oldWhole) << "an old record was lost or changed";
    const Bytes rest(book.begin() + long(old.size()), book.end());
    EXPECT_TRUE(rest.size() <= record.size() &&
                std::equal(rest.begin(), rest.end(), record.begin()))
        << "after the old records comes something other than the new one";
}

FaultAction listAction(const AddressPageNames& p)
{
    FaultAction action;
    action.name = std::string("list (") + p.label + " activation)";
    action.testName = std::string("List") + p.name;
    action.prepare = [&p](WizardDriver& world) {
        writeBytes(p.book, threeRecords);
        reachPrevious(p, world);
    };
    action.perform = [](WizardDriver& world) {
        world.click(world.wizard.currentPage(), "NextBtn");
    };
    action.check = [&p](WizardDriver& world, const FailedStep& failed) {
        EXPECT_EQ(FileSnapshot::take(), failed.before) << "listing changed a file";
        const PageView view = PageView::of(p, world.wizard);
        EXPECT_TRUE(view.shown);
        // The memo is emptied before the book is listed; the record is not shown.
        EXPECT_EQ(view.memo, QString()) << view;
        EXPECT_TRUE(view.choices.isEmpty() || view.choices == threeChoices) << view;
    };
    action.retry = [&p](WizardDriver& world) {
        world.click(p.page(world.wizard), "BackBtn");
        world.click(world.wizard.currentPage(), "NextBtn");
        const PageView view = PageView::of(p, world.wizard);
        EXPECT_EQ(view.memo, QStringLiteral("Ann Archer\n1 Arrow Lane")) << view;
        EXPECT_EQ(view.choices, threeChoices);
    };
    return action;
}

// The three ways to show another record, each from the record at index 1.
struct ReadWay {
    const char* label;
    const char* testLabel;
    void (*perform)(const AddressPageNames&, WizardDriver&);
    // The choice list's selection after a failure.
    int selected;
    const char* shownByRetry;
};

const ReadWay readWays[] = {
    {"Next Addr", "Next",
     [](const AddressPageNames& p, WizardDriver& world) {
         world.click(p.page(world.wizard), "DownBtn");
     },
     1, "Cy Cooper\n3 Cask Road"},
    {"Prev Addr", "Prev",
     [](const AddressPageNames& p, WizardDriver& world) {
         world.click(p.page(world.wizard), "UpBtn");
     },
     1, "Ann Archer\n1 Arrow Lane"},
    {"a choice from the list", "Choice",
     [](const AddressPageNames& p, WizardDriver& world) {
         auto* choice = p.page(world.wizard)->findChild<QComboBox*>(QString::fromLatin1(p.choice));
         // The user picks the item below the selected one, or above it at the last.
         QTest::keyClick(choice, choice->currentIndex() < 2 ? Qt::Key_Down : Qt::Key_Up);
     },
     2, "Bob Baker\n2 Bread Street\nBakersfield"},
};

FaultAction readAction(const AddressPageNames& p, const ReadWay& way)
{
    FaultAction action;
    action.name = std::string("read (") + way.label + " on the " + p.label + ")";
    action.testName = std::string("Read") + way.testLabel + p.name;
    action.prepare = [&p](WizardDriver& world) {
        showSecondRecordEdited(p, world);
        typeIntoMemo(p, world, QStringLiteral(" and more"));
    };
    action.perform = [&p, &way](WizardDriver& world) { way.perform(p, world); };
    action.check = [&p, &way](WizardDriver& world, const FailedStep& failed) {
        EXPECT_EQ(FileSnapshot::take(), failed.before) << "reading changed a file";
        const PageView view = PageView::of(p, world.wizard);
        EXPECT_TRUE(view.shown);
        // The read fails before the memo is emptied: the page keeps what it showed, and
        // neither Del Addr nor the caption is updated. The index stays on the record that
        // the memo shows.
        EXPECT_EQ(view.memo, QStringLiteral("Bob Baker\n2 Bread Street\nBakersfield and more"))
            << view;
        EXPECT_EQ(view.choices, threeChoices);
        EXPECT_EQ(view.selected, way.selected) << view;
        EXPECT_EQ(view.caption, p.recordCaption(2));
        EXPECT_EQ(view.current, 1) << view;
    };
    action.retry = [&p, &way](WizardDriver& world) {
        way.perform(p, world);
        EXPECT_EQ(PageView::of(p, world.wizard).memo, QString::fromLatin1(way.shownByRetry));
    };
    return action;
}

FaultAction appendAction(const AddressPageNames& p, bool bookExists)
{
    FaultAction action;
    action.name =
        std::string("append (Save Addr on the ") + p.label + (bookExists ? ")" : ", no book yet)");
    action.testName = std::string("Append") + p.name + (bookExists ? "" : "NewBook");
    action.prepare = [&p, bookExists](WizardDriver& world) {
        if (bookExists) {
            showSecondRecordEdited(p, world);
        } else {
            reachPrevious(p, world);
            world.click(world.wizard.currentPage(), "NextBtn");
        }
        world.click(p.page(world.wizard), "ClearBtn");
        typeIntoMemo(p, world, QStringLiteral("Dee Dyer\n\n4 Dye Works"));
    };
    action.perform = [&p](WizardDriver& world) { world.click(p.page(world.wizard), p.save); };
    action.check = [&p, bookExists](WizardDriver& world, const FailedStep& failed) {
        const Bytes old = bookExists ? threeRecords : Bytes{};
        const Bytes book = readBytes(p.book);
        EXPECT_TRUE(bookExists || fileExists(p.book) || !failed.after(FileStep::Create));
        // The record is stored once it is flushed; a failure until then leaves the book as
        // it was, cut back to its records, unless that cut failed too.
        if (failed.after(FileStep::Flush)) {
            EXPECT_EQ(book, join({old, added})) << "a failure after the flush keeps the record";
        } else if (failed.cleanupFailed) {
            expectOldBookOrWithRecord(old, book, added);
        } else {
            EXPECT_EQ(book, old) << "a failed append left bytes in the book";
        }

        const PageView view = PageView::of(p, world.wizard);
        EXPECT_TRUE(view.shown);
        EXPECT_EQ(view.memo, QStringLiteral("Dee Dyer\n\n4 Dye Works")) << view;
        EXPECT_FALSE(view.delEnabled) << "Del Addr is enabled only by a save that succeeds";
        // The index is the new record's once it is known, before the write.
        const std::int32_t oldCount = std::int32_t(old.size() / recordSize);
        if (failed.kind() == FileStep::Write || failed.after(FileStep::Write)) {
            EXPECT_EQ(view.current, oldCount) << view;
        }
        EXPECT_TRUE(view.current == oldCount || view.current == (bookExists ? 1 : 0)) << view;
    };
    action.retry = [&p, bookExists](WizardDriver& world) {
        world.click(p.page(world.wizard), p.save);
        const Bytes book = readBytes(p.book);
        const Bytes old = bookExists ? threeRecords : Bytes{};
        EXPECT_TRUE(book == join({old, added}) || book == join({old, added, added}))
            << "the retry did not store the record after the old ones";
    };
    return action;
}

// A scratch file left behind by an earlier run, as a second name (hard link) of a file that
// is not ours: the delete removes the name and makes it anew, never writing into that file.
const Bytes notOurs = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};

FaultAction deleteAction(const AddressPageNames& p, bool staleScratch)
{
    FaultAction action;
    action.name = std::string("delete (Del Addr on the ") + p.label +
                  (staleScratch ? ", a stale scratch file linked to another file)" : ")");
    action.testName = std::string("Delete") + p.name + (staleScratch ? "StaleScratch" : "");
    action.prepare = [&p, staleScratch](WizardDriver& world) {
        showSecondRecordEdited(p, world);
        if (staleScratch) {
            writeBytes("Other.Fil", notOurs);
            std::filesystem::create_hard_link("Other.Fil", addressbook::scratchFileName);
        }
    };
    action.perform = [&p](WizardDriver& world) { world.click(p.page(world.wizard), "DelBtn"); };
    action.check = [&p](WizardDriver& world, const FailedStep& failed) {
        // Never without a book: the old one or the new one stands under the book's name.
        const Bytes book = readBytes(p.book);
        const bool deleted = book == join({ann, cy});
        ASSERT_TRUE(fileExists(p.book)) << "the book is gone";
        EXPECT_TRUE(book == threeRecords || deleted) << "the book is neither the old nor the new";
        // Every other file as it was; a scratch file only where one was before, untouched.
        const FileSnapshot after = FileSnapshot::take();
        for (const auto& [name, bytes] : after.files) {
            if (name == p.book)
                continue;
            EXPECT_TRUE(failed.before.files.count(name) && failed.before.files.at(name) == bytes)
                << "a delete left or changed " << name;
        }
        for (const auto& [name, bytes] : failed.before.files)
            EXPECT_TRUE(name == addressbook::scratchFileName || after.files.count(name))
                << "a delete removed " << name;

        const PageView view = PageView::of(p, world.wizard);
        EXPECT_TRUE(view.shown);
        if (!deleted) {
            // A failed delete leaves the page as it was.
            EXPECT_EQ(view.memo, QStringLiteral("Bob Baker\n2 Bread Street\nBakersfield")) << view;
            EXPECT_EQ(view.current, 1) << view;
            EXPECT_EQ(view.choices, threeChoices) << view;
        } else {
            // Deleted: the page shows the book without the record, or, when the count or
            // the read of the record to show failed, an empty memo.
            EXPECT_EQ(view.choices, (QStringList{"Ann Archer", "Cy Cooper"})) << view;
            EXPECT_EQ(view.current, 0) << view;
            EXPECT_TRUE(view.memo.isEmpty() ||
                        view.memo == QStringLiteral("Ann Archer\n1 Arrow Lane"))
                << view;
        }
    };
    // Once the new book has replaced the old one by rename, the delete is done: the flush
    // of the directory after it does not report.
    action.unreported = [](const FailedStep& failed) {
        return failed.kind() == FileStep::Flush && failed.after(FileStep::Rename) &&
               failed.index == failed.indexOf(FileStep::Rename) + 1;
    };
    action.retry = [&p](WizardDriver& world) {
        // Del Addr again takes the record that the page shows, and no other.
        const PageView view = PageView::of(p, world.wizard);
        const Bytes before = readBytes(p.book);
        world.click(p.page(world.wizard), "DelBtn");
        EXPECT_FALSE(fileExists(addressbook::scratchFileName));
        Bytes expected = before;
        // With no record on show (its read failed), nothing is deleted.
        if (!view.memo.isEmpty()) {
            const auto at = expected.begin() + long(std::size_t(view.current) * recordSize);
            expected.erase(at, at + long(recordSize));
        }
        EXPECT_EQ(readBytes(p.book), expected) << "the second delete took another record; " << view;
        if (view.memo == QStringLiteral("Bob Baker\n2 Bread Street\nBakersfield")) {
            EXPECT_EQ(readBytes(p.book), join({ann, cy}));
        }
    };
    return action;
}

} // namespace

std::vector<FaultAction> bookActions()
{
    std::vector<FaultAction> actions;
    for (const AddressPageNames* page : bookPages) {
        actions.push_back(listAction(*page));
        for (const ReadWay& way : readWays)
            actions.push_back(readAction(*page, way));
        actions.push_back(appendAction(*page, true));
        actions.push_back(appendAction(*page, false));
        actions.push_back(deleteAction(*page, false));
        actions.push_back(deleteAction(*page, true));
    }
    return actions;
}
