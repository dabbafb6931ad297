// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the import benchmark: the least any program must do to turn a contacts file into
// a book of the same records. It reads the whole file in one read, writes a book of that many
// records as a new file, flushes it to the disk, renames it over the book and flushes the
// folder, as the import does; it composes no record. Usage: import_floor FILE RECORDS BOOK
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t recordSize = 357;

[[noreturn]] void die(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: import_floor FILE RECORDS BOOK\n");
        return 2;
    }
    const int in = ::open(argv[1], O_RDONLY);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0)
        die(argv[1]);
    std::vector<char> contacts(std::size_t(st.st_size));
    for (std::size_t done = 0; done < contacts.size();) {
        const ssize_t n = ::read(in, contacts.data() + done, contacts.size() - done);
        if (n <= 0)
            die(argv[1]);
        done += std::size_t(n);
    }
    ::close(in);

    // The book's bytes in memory, as any program builds its records before it writes them.
    const std::size_t records = std::strtoul(argv[2], nullptr, 10);
    const std::vector<char> book(records * recordSize, contacts.empty() ? '\0' : contacts[0]);

    const std::string target = argv[3];
    const std::string scratch = target + ".new";
    const int out = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0)
        die(scratch);
    for (std::size_t done = 0; done < book.size();) {
        const ssize_t n = ::write(out, book.data() + done, book.size() - done);
        if (n <= 0)
            die(scratch);
        done += std::size_t(n);
    }
    if (::fsync(out) != 0 || ::close(out) != 0 || ::rename(scratch.c_str(), target.c_str()) != 0)
        die(target);
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::fsync(folder) != 0)
        die(".");
    ::close(folder);
    return 0;
}
