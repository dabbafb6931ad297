// SPDX-License-Identifier: GPL-3.0-or-later
// The import of contacts into a book: the records of every file, added to the book in one
// step, into a book of records and into a book that does not exist yet.
#include "tests/reliability/FaultActions.h"

#include "addressbook/AddrBook.h"
#include "platform/qt/HandlerGuard.h"
#include "tests/support/Records.h"

#include <gtest/gtest.h>

using addressbook::TAddrRec;
using platform::FileStep;

namespace {

const char* const book = addressbook::addressBookName;

TAddrRec recordOf(std::initializer_list<const char*> lines)
{
    TAddrRec record{};
    std::size_t slot = 0;
    for (const char* line : lines)
        (record.*addressbook::addrLines[slot++]).assign(line);
    return record;
}

const std::vector<TAddrRec> oldRecords{recordOf({"Ann Archer", "1 Arrow Lane"}),
                                       recordOf({"Bob Baker", "2 Bread Street", "Bakersfield"})};
const std::vector<TAddrRec> imported{
    recordOf({"Eve Evans", "Acme Ltd", "5 Elm Road", "Springfield, IL 62701"}),
    recordOf({"Eve Evans", "9 Oak Avenue", "Shelbyville, IL 62565"}),
    recordOf({"Fay Fisher", "80331 München", "Germany"})};

// The import as the batch program runs it, its error shown as the pages show one.
void import(WizardDriver& world)
{
    platform::runGuarded(world.dialogs, [] { addressbook::AppendRecords(book, imported); });
}

FaultAction importAction(bool bookExists)
{
    FaultAction action;
    action.name = std::string("import (contacts added to the recipient book in one step") +
                  (bookExists ? ")" : ", no book yet)");
    action.testName = std::string("Import") + (bookExists ? "" : "NewBook");
    action.prepare = [bookExists](WizardDriver&) {
        if (bookExists)
            writeBytes(book, bookOf(oldRecords));
    };
    action.perform = import;
    action.check = [bookExists](WizardDriver&, const FailedStep& failed) {
        std::vector<TAddrRec> all = bookExists ? oldRecords : std::vector<TAddrRec>{};
        const Bytes old = bookOf(all);
        all.insert(all.end(), imported.begin(), imported.end());
        // All or nothing: the records are in the book from the rename on, and only then.
        const bool renamed = failed.after(FileStep::Rename);
        if (bookExists || renamed) {
            ASSERT_TRUE(fileExists(book)) << "the book is gone";
            EXPECT_EQ(readBytes(book), renamed ? bookOf(all) : old)
                << "the book is neither the old nor the new one";
        } else {
            EXPECT_FALSE(fileExists(book)) << "a failed import made a book";
        }
        // No other file is left or changed.
        const FileSnapshot after = FileSnapshot::take();
        FileSnapshot expected = failed.before;
        expected.files.erase(book);
        FileSnapshot others = after;
        others.files.erase(book);
        EXPECT_EQ(others, expected) << "an import left or changed a file beside the book";
    };
    // Once the new book has replaced the old one by rename, the import is done: the flush of
    // the directory after it does not report.
    action.unreported = [](const FailedStep& failed) {
        return failed.kind() == FileStep::Flush && failed.after(FileStep::Rename) &&
               failed.index == failed.indexOf(FileStep::Rename) + 1;
    };
    action.retry = [](WizardDriver& world) {
        const Bytes before = fileExists(book) ? readBytes(book) : Bytes{};
        import(world);
        Bytes expected = before;
        const Bytes added = bookOf(imported);
        expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(readBytes(book), expected) << "the retry did not add the records after the old";
    };
    return action;
}

} // namespace

std::vector<FaultAction> importActions()
{
    return {importAction(true), importAction(false)};
}
