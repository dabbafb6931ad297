// SPDX-License-Identifier: GPL-3.0-or-later
// The import benchmark: `postwain-batch import` of a vCard file of many contacts into a new
// book, against the floor (import_floor: reading the file and writing a book of the same
// records as the import, made durable the same way). The two run in turn in every round, the
// first of them changing from round to round, and the medians are compared.
// Run by bench/import-bench.sh.
#include "bench/ChildRun.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t recordSize = 357;

// A vCard 3.0 file as a desktop contacts program exports it: names, some with accented letters
// and a few with letters that the book's character set lacks, an organisation for every third
// contact, telephone, e-mail, a note and a revision that the import passes over, one postal
// address each, two for every tenth contact and none for every twentieth. Returns the number
// of records that the import makes of it.
std::size_t writeContacts(const fs::path& path, std::size_t count)
{
    static const char* const given[] = {"Anna", "Jürgen", "Chloé", "Søren", "Patrick", "María"};
    static const char* const family[] = {"Schmidt", "Müller", "O'Brien", "Lefèvre", "Nilsson"};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::size_t records = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string first = given[i % std::size(given)];
        // Every thousandth name has letters outside Windows-1252, which the import reports.
        const std::string last = i % 1000 == 500 ? "Wiśniewski" : family[i % std::size(family)];
        out << "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Contacts Export//EN\r\n"
            << "N:" << last << ";" << first << ";;;\r\n"
            << "FN:" << first << " " << last << " " << n << "\r\n";
        if (i % 3 == 0)
            out << "ORG:Company " << n << " Ltd.;Sales\r\n";
        out << "EMAIL;type=INTERNET;type=HOME;type=pref:contact" << n << "@example.com\r\n"
            << "TEL;type=CELL;type=VOICE;type=pref:+1 555 " << 1000000 + i << "\r\n";
        if (i % 20 != 19) {
            out << "item1.ADR;type=HOME;type=pref:;;" << n << " Highstreet;Springfield;IL;"
                << 62700 + i % 100 << ";United States\r\nitem1.X-ABADR:us\r\n";
            ++records;
            if (i % 10 == 0) {
                out << "ADR;type=WORK:;Suite " << i % 40
                    << ";100 Main Street;Shelbyville;IL;62565;United States\r\n";
                ++records;
            }
        }
        out << "NOTE:Met at the conference in 2019\\, prefers letters to e-mail.\r\n"
            << "REV:2023-06-01T10:00:00Z\r\nEND:VCARD\r\n";
    }
    return records;
}

std::uintmax_t sizeOf(const char* name)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(name, error);
    return error ? 0 : size;
}

} // namespace

int main(int argc, char* argv[])
{
    int rounds = 5;
    std::size_t contacts = 100000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (arg == "--contacts" && i + 1 < argc)
            contacts = std::size_t(std::atol(argv[++i]));
        else {
            std::fprintf(stderr, "usage: import_bench [--rounds N] [--contacts N]\n");
            return 2;
        }
    }

    char pattern[] = "/var/tmp/postwain-import-bench-XXXXXX";
    if (!::mkdtemp(pattern))
        return 1;
    const fs::path dir = pattern;
    fs::current_path(dir);
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const std::size_t records = writeContacts("contacts.vcf", contacts);
    std::printf("%zu contacts, %.1f MB, make %zu records (%.1f MB)\n", contacts,
                double(sizeOf("contacts.vcf")) / 1e6, records, double(records * recordSize) / 1e6);

    const std::vector<std::string> import = {POSTWAIN_BATCH, "import", "contacts.vcf"};
    const std::vector<std::string> floor = {IMPORT_FLOOR, "contacts.vcf", std::to_string(records),
                                            "Floor.Fil"};
    std::vector<double> importTime, floorTime, importMemory, floorMemory;
    for (int round = 0; round < rounds; ++round) {
        fs::remove("Address.Fil");
        fs::remove("Floor.Fil");
        ChildRun imported, floored;
        // Each goes first in every other round, so that neither always meets a cold cache.
        if (round % 2 == 0) {
            imported = runChild(import);
            floored = runChild(floor);
        } else {
            floored = runChild(floor);
            imported = runChild(import);
        }
        require(imported, "postwain-batch import");
        require(floored, "import_floor");
        if (sizeOf("Address.Fil") != records * recordSize ||
            sizeOf("Floor.Fil") != sizeOf("Address.Fil")) {
            std::fprintf(stderr, "the import made %ju bytes, not %zu records\n",
                         sizeOf("Address.Fil"), records);
            return 1;
        }
        importTime.push_back(imported.seconds);
        floorTime.push_back(floored.seconds);
        importMemory.push_back(imported.mebibytes);
        floorMemory.push_back(floored.mebibytes);
        std::printf("round %d: postwain-batch import %.3f s %.1f MiB, floor %.3f s %.1f MiB\n",
                    round + 1, imported.seconds, imported.mebibytes, floored.seconds,
                    floored.mebibytes);
        std::fflush(stdout);
    }
    const ChildRun start = runChild({POSTWAIN_BATCH, "--version"});

    const double importMedian = median(importTime);
    const double floorMedian = median(floorTime);
    std::printf("\n%zu contacts to a new book of %zu records, medians of %d rounds:\n", contacts,
                records, rounds);
    std::printf("| Program | Time | Peak memory |\n|---|---:|---:|\n");
    std::printf("| postwain-batch import | %.3f s | %.0f MiB |\n", importMedian,
                median(importMemory));
    std::printf("| floor: read the file, write the book | %.3f s | %.0f MiB |\n", floorMedian,
                median(floorMemory));
    std::printf("import / floor: %.2f (goal: at most 3)\n", importMedian / floorMedian);
    std::printf("(postwain-batch --version, the program's start alone: %.3f s)\n", start.seconds);
    fs::current_path("/");
    fs::remove_all(dir);
    return 0;
}
