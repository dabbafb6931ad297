// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program saving to and deleting from the same address book at once.
// Every operation either runs whole while it holds the book, or is refused at its start
// with "I/O error 32"; no record is lost, doubled or torn.
#include "addressbook/AddrBook.h"
#include "platform/core/Errors.h"
#include "tests/reliability/ChildProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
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

// One copy's loop. Its log has one line per operation: what it did and how it ended.
void runCopy(int copy)
{
    std::ofstream log("copy-" + std::to_string(copy) + ".log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (int n = 0; n < savesPerCopy && std::chrono::steady_clock::now() < deadline; ++n) {
        const std::string tag = copyTag(copy, n);
        try {
            addressbook::AppendRecord(book, recordFor(tag));
            log << "saved\t" << tag << "\n";
        } catch (const platform::EInOutError& e) {
            log << "save failed\t" << tag << "\t" << e.message() << "\n";
        }
        // A short pause of varying length, so that the copies take turns in varying order.
        ::usleep(useconds_t((n * 37 + copy * 11) % 200));
        if (n % 3 != 2)
            continue;
        try {
            addressbook::DeleteRecord(book, 0);
            log << "deleted\t-\n";
        } catch (const platform::EInOutError& e) {
            log << "delete failed\t-\t" << e.message() << "\n";
        }
    }
}

struct LogLine {
    std::string what, tag, message;
};

std::vector<LogLine> readLog(int copy)
{
    std::vector<LogLine> lines;
    std::ifstream in("copy-" + std::to_string(copy) + ".log");
    for (std::string text; std::getline(in, text);) {
        LogLine line;
        const auto tab1 = text.find('\t'), tab2 = text.find('\t', tab1 + 1);
        line.what = text.substr(0, tab1);
        line.tag =
            text.substr(tab1 + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab1 - 1);
        if (tab2 != std::string::npos)
            line.message = text.substr(tab2 + 1);
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(TwoCopies, SavingAndDeletingInTheSameBook)
{
    ScopedWorkDir dir;
    {
        std::vector<unsigned char> seeded;
        for (int n = 0; n < seeds; ++n) {
            const TAddrRec record = recordFor(seedTag(n));
            const auto* p = reinterpret_cast<const unsigned char*>(&record);
            seeded.insert(seeded.end(), p, p + sizeof record);
        }
        writeBytes(book, seeded);
    }

    const pid_t first = startChild([] { runCopy(1); });
    const pid_t second = startChild([] { runCopy(2); });
    for (const pid_t child : {first, second}) {
        const int status = waitChild(child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    std::map<std::string, int> expected; // tag -> times it must be in the book
    int saved = 0, savesRefused = 0, deleted = 0, deletesRefused = 0;
    for (const int copy : {1, 2}) {
        int savedByCopy = 0;
        for (const LogLine& line : readLog(copy)) {
            if (line.what == "saved") {
                ++saved;
                ++savedByCopy;
                expected[line.tag] = 1;
            } else if (line.what == "deleted") {
                ++deleted;
            } else {
                EXPECT_EQ(line.message, "I/O error 32") << line.what << " " << line.tag;
                (line.what == "save failed" ? savesRefused : deletesRefused) += 1;
                if (line.what == "save failed")
                    expected[line.tag] = 0;
            }
        }
        EXPECT_GT(savedByCopy, 0) << "copy " << copy << " never had its turn";
    }
    // Each delete took the first record, the oldest seed left.
    for (int n = 0; n < seeds; ++n)
        expected[seedTag(n)] = n < deleted ? 0 : 1;

    const auto bytes = readBytes(book);
    ASSERT_EQ(bytes.size() % sizeof(TAddrRec), 0u) << "the book ends in a torn record";
    std::map<std::string, int> found;
    std::vector<std::string> order;
    for (std::size_t offset = 0; offset < bytes.size(); offset += sizeof(TAddrRec)) {
        TAddrRec record;
        std::memcpy(&record, bytes.data() + offset, sizeof record);
        const std::string text = record.Line1.text();
        const std::string tag = text.substr(0, text.find(" line "));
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
    std::cout << "two copies: " << saved + savesRefused << " saves and " << deleted + deletesRefused
              << " deletes tried at once in one book; " << saved << " saved, " << savesRefused
              << " refused with I/O error 32; " << deleted << " deleted, " << deletesRefused
              << " refused; every saved record present once, none torn\n";
}
