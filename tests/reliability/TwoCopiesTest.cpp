// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program saving to and deleting from the same address book at once, each
// deleting the record it read last, as the page does with the record on show. Every
// operation waits for the other copy and then runs whole while it holds the book, or is
// refused at its start with "I/O error 32"; a delete whose record the other copy took first
// deletes nothing. No record is lost, doubled, torn or deleted unseen.
#include "addressbook/AddrBook.h"
#include "platform/core/Errors.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using addressbook::TAddrRec;

namespace {

const char* const book = addressbook::addressBookName;
constexpr int seeds = 200;        // more than all the deletes of both copies together
constexpr int savesPerCopy = 150; // and every third operation also deletes

// A record that shows any tearing: every slot is filled from its tag.
TAddrRec recordFor(const std::string& tag)
{
    TAddrRec record{};
    for (std::size_t i = 0; i < addressbook::addrLines.size(); ++i) {
        std::string text = tag + " line " + std::to_string(i + 1) + " ";
        while (text.size() < 50)
            text += char('a' + (text.size() + i) % 26);
        (record.*addressbook::addrLines[i]).assign(text);
    }
    return record;
}

std::string seedTag(int n)
{
    return "seed " + std::to_string(n);
}

std::string copyTag(int copy, int n)
{
    return "copy " + std::to_string(copy) + " record " + std::to_string(n);
}

std::string tagOf(const TAddrRec& record)
{
    const std::string text = record.Line1.text();
    return text.substr(0, text.find(" line "));
}

// One copy's loop. Its log has one line per operation: what it did, to which record, how it
// ended, and how long it took in microseconds.
void runCopy(int copy)
{
    std::ofstream log("copy-" + std::to_string(copy) + ".log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const auto timed = [&log](const char* what, const std::string& tag, const auto& operation) {
        const auto start = std::chrono::steady_clock::now();
        std::string outcome = what;
        try {
            outcome = operation();
        } catch (const platform::EInOutError& e) {
            outcome = std::string(what) + " failed\t" + e.message();
        }
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        log << outcome << "\t" << tag << "\t" << took.count() << "\n";
    };
    for (int n = 0; n < savesPerCopy && std::chrono::steady_clock::now() < deadline; ++n) {
        const std::string tag = copyTag(copy, n);
        timed("save", tag, [&] {
            addressbook::AppendRecord(book, recordFor(tag));
            return std::string("saved\t");
        });
        // A short pause of varying length, so that the copies take turns in varying order.
        ::usleep(useconds_t((n * 37 + copy * 11) % 200));
        if (n % 3 != 2)
            continue;
        // The first record, shown and then deleted: the other copy may delete it in between.
        TAddrRec shown{};
        try {
            shown = addressbook::ReadRecord(book, 0);
        } catch (const platform::EInOutError&) {
            continue;
        }
        const std::string shownTag = tagOf(shown);
        ::usleep(useconds_t((n * 53 + copy * 17) % 300));
        timed("delete", shownTag, [&] {
            return std::string(addressbook::DeleteRecord(book, 0, shown).deleted ? "deleted\t"
                                                                                 : "stale\t");
        });
    }
}

struct LogLine {
    std::string what, message, tag;
    long micros = 0;
};

std::vector<LogLine> readLog(int copy)
{
    std::vector<LogLine> lines;
    std::ifstream in("copy-" + std::to_string(copy) + ".log");
    for (std::string text; std::getline(in, text);) {
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const auto tab = text.find('\t', start);
            fields.push_back(text.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (fields.size() == 4)
            lines.push_back({fields[0], fields[1], fields[2], std::stol(fields[3])});
    }
    return lines;
}

} // namespace

TEST(TwoCopies, SavingAndDeletingInTheSameBook)
{
    ScopedWorkDir dir;
    {
        std::vector<TAddrRec> seeded;
        for (int n = 0; n < seeds; ++n)
            seeded.push_back(recordFor(seedTag(n)));
        writeBytes(book, bookOf(seeded));
    }

    const pid_t first = startChild([] { runCopy(1); });
    const pid_t second = startChild([] { runCopy(2); });
    for (const pid_t child : {first, second}) {
        const int status = waitChild(child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    std::map<std::string, int> expected; // tag -> times it must be in the book
    std::set<std::string> deletedTags;
    int saved = 0, savesRefused = 0, deleted = 0, stale = 0, deletesRefused = 0;
    long longest = 0;
    for (const int copy : {1, 2}) {
        int savedByCopy = 0;
        for (const LogLine& line : readLog(copy)) {
            longest = std::max(longest, line.micros);
            if (line.what == "saved") {
                ++saved;
                ++savedByCopy;
                expected[line.tag] = 1;
            } else if (line.what == "deleted") {
                ++deleted;
                EXPECT_TRUE(deletedTags.insert(line.tag).second) << line.tag << " deleted twice";
            } else if (line.what == "stale") {
                ++stale;
            } else {
                EXPECT_EQ(line.message, "I/O error 32") << line.what << " " << line.tag;
                (line.what == "save failed" ? savesRefused : deletesRefused) += 1;
                if (line.what == "save failed")
                    expected[line.tag] = 0;
            }
        }
        EXPECT_GT(savedByCopy, 0) << "copy " << copy << " never had its turn";
    }
    // Each delete took the first record, the oldest seed left, and only the one its copy
    // had read.
    for (int n = 0; n < seeds; ++n) {
        expected[seedTag(n)] = n < deleted ? 0 : 1;
        EXPECT_EQ(deletedTags.count(seedTag(n)), n < deleted ? 1u : 0u) << seedTag(n);
    }

    const auto bytes = readBytes(book);
    ASSERT_EQ(bytes.size() % sizeof(TAddrRec), 0u) << "the book ends in a torn record";
    std::map<std::string, int> found;
    std::vector<std::string> order;
    for (std::size_t offset = 0; offset < bytes.size(); offset += sizeof(TAddrRec)) {
        TAddrRec record;
        std::memcpy(&record, bytes.data() + offset, sizeof record);
        const std::string tag = tagOf(record);
        const TAddrRec whole = recordFor(tag);
        EXPECT_EQ(std::memcmp(&record, &whole, sizeof record), 0)
            << "record " << offset / sizeof record << " (" << tag << ") is torn or mixed";
        ++found[tag];
        order.push_back(tag);
    }
    for (const auto& [tag, times] : expected)
        EXPECT_EQ(found[tag], times) << tag;
    for (const auto& [tag, times] : found)
        EXPECT_TRUE(expected.count(tag)) << tag << " was never saved";
    for (int n = deleted; n < seeds; ++n)
        ASSERT_EQ(order[std::size_t(n - deleted)], seedTag(n)) << "the seeds moved";

    if (HasFailure())
        return;
    std::cout << "two copies: " << saved + savesRefused << " saves and "
              << deleted + stale + deletesRefused
              << " deletes of the record last read, at once in one book; " << saved << " saved, "
              << savesRefused << " refused with I/O error 32; " << deleted << " deleted, " << stale
              << " deleted nothing as the other copy had taken the record, " << deletesRefused
              << " refused; the longest wait for the other copy " << (longest + 500) / 1000
              << " ms; every saved record present once, none torn, none deleted unseen\n";
}

// An import while the other copy holds the folder: it waits for the other copy, then either
// stores every record or, when the wait runs out, none, with "I/O error 32".
TEST(TwoCopies, AnImportWaitsForTheOtherCopyAndThenStoresAllOrNothing)
{
    ScopedWorkDir dir;
    const TAddrRec old = recordFor(seedTag(0));
    const std::vector<TAddrRec> imported{recordFor(copyTag(1, 0)), recordFor(copyTag(1, 1))};
    const struct {
        std::chrono::milliseconds hold;
        bool stored;
    } cases[] = {{std::chrono::milliseconds(300), true}, {std::chrono::milliseconds(2600), false}};
    for (const auto& c : cases) {
        writeBytes(book, bookOf({old}));
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        {
            LockingCopy other(c.hold);
            error = errorOf([&] { addressbook::AppendRecords(book, imported); });
        }
        const double waited =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (c.stored) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(readBytes(book), bookOf({old, imported[0], imported[1]}));
        } else {
            EXPECT_EQ(error, "I/O error 32");
            EXPECT_GE(waited, 1.9) << "the import gave up before the wait";
            EXPECT_EQ(readBytes(book), bookOf({old}));
        }
        EXPECT_FALSE(fileExists(addressbook::scratchFileName));
    }
}
