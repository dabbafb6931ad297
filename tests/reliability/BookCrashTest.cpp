// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the program killed in the middle of an append to, a delete from or an import into
// an address book: the book is then the old content or the new, never missing; an append may
// leave part of its record after the last whole one, which the book does not count.
#include "addressbook/AddrBook.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/reliability/KillFigures.h"
#include "tests/support/Records.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

using addressbook::TAddrRec;

namespace {

const char* const book = addressbook::returnBookName;

// The record of an address whose first line is `firstLine`.
Bytes addressOf(const std::string& firstLine)
{
    return recordBytes({firstLine, "Second line of " + firstLine});
}

TAddrRec recordOf(const Bytes& bytes)
{
    TAddrRec record;
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

const Bytes first = addressOf("Ann"), second = addressOf("Bob"), third = addressOf("Cy");
const Bytes oldBook = join({first, second, third});
const Bytes added = addressOf("Dee");
const Bytes appended = join({first, second, third, added});
const Bytes withoutSecond = join({first, third});
const std::vector<TAddrRec> imported{recordOf(addressOf("Eve")), recordOf(addressOf("Fay"))};
const Bytes withImported = join({first, second, third, addressOf("Eve"), addressOf("Fay")});

// The old book, possibly with part of the new record after it.
bool oldWithPartOf(const Bytes& now, const Bytes& old, const Bytes& record)
{
    return now.size() >= old.size() && now.size() < old.size() + record.size() &&
           std::equal(old.begin(), old.end(), now.begin()) &&
           std::equal(now.begin() + long(old.size()), now.end(), record.begin());
}

void expectKilled(int status)
{
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// The book is whole, and the next operations on it work, also with the scratch file that
// the killed copy may have left.
void expectUsable(const std::string& when)
{
    EXPECT_NO_THROW(addressbook::FirstLines(book)) << when;
    EXPECT_NO_THROW(addressbook::AppendRecord(book, recordOf(added))) << when;
    EXPECT_NO_THROW(addressbook::DeleteRecord(book, 0)) << when;
    EXPECT_FALSE(std::filesystem::exists(addressbook::scratchFileName)) << when;
}

struct Operation {
    const char* name;
    void (*run)();
    Bytes after;
};

const Operation operations[] = {
    {"append", [] { addressbook::AppendRecord(book, recordOf(added)); }, appended},
    {"delete", [] { addressbook::DeleteRecord(book, 1); }, withoutSecond},
    {"import", [] { addressbook::AppendRecords(book, imported); }, withImported},
};

} // namespace

TEST(CrashDuringBookChange, KilledBeforeEachStep)
{
    for (const Operation& operation : operations) {
        ScopedWorkDir dir;
        writeBytes(book, oldBook);
        StepFaults counter;
        {
            platform::ScopedFileFaults seam(counter);
            operation.run();
        }
        ASSERT_EQ(readBytes(book), operation.after) << operation.name;
        const int steps = int(counter.seen.size());
        for (int k = 0; k <= steps; ++k) {
            const std::string when =
                std::string(operation.name) + " killed before step " + std::to_string(k);
            writeBytes(book, oldBook);
            const pid_t child = startChild([&] {
                KillAtStep killer(k);
                platform::ScopedFileFaults seam(killer);
                operation.run();
                ::kill(::getpid(), SIGKILL);
            });
            expectKilled(waitChild(child));
            const Bytes now = readBytes(book);
            EXPECT_TRUE(now == oldBook || now == operation.after)
                << when << ": the book holds " << now.size() << " bytes";
            expectUsable(when);
            countKillSurvived();
        }
    }
}

// A copy that appends a record and deletes it again, over and over, killed after a
// different delay each time, so that the kill falls anywhere, also inside a system call.
TEST(CrashDuringBookChange, KilledAtRandomMoments)
{
    ScopedWorkDir dir;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int kills = 0, partial = 0, withRecord = 0;
    for (; kills < 300 && std::chrono::steady_clock::now() < deadline; ++kills) {
        writeBytes(book, oldBook);
        const pid_t child = startChild([] {
            for (;;) {
                addressbook::AppendRecord(book, recordOf(added));
                addressbook::DeleteRecord(book, 3);
            }
        });
        ::usleep(useconds_t(200 + (kills * 1499) % 6000));
        ::kill(child, SIGKILL);
        expectKilled(waitChild(child));
        const Bytes now = readBytes(book);
        const bool part = oldWithPartOf(now, oldBook, added) && now != oldBook;
        partial += part;
        withRecord += now == appended;
        ASSERT_TRUE(now == oldBook || now == appended || part)
            << "after kill " << kills << " the book holds " << now.size() << " bytes";
        ASSERT_EQ(addressbook::RecordCount(book), now == appended ? 4 : 3);
        countKillSurvived();
    }
    EXPECT_GE(kills, 20);
    std::cout << "crash test: " << kills
              << " kills at random moments of appends and deletes: " << kills - withRecord - partial
              << " left the old book, " << withRecord << " the book with the new record, "
              << partial << " the old book and part of the new record after it\n";
}
