// SPDX-License-Identifier: GPL-3.0-or-later
// Address book speed. Each benchmark measures its operation and its floor in turn, in the
// same iterations, and reports the operation's time with the floor and the ratio:
//   FirstLines: the list of first lines, against reading the book sequentially in pieces that
//   stay in the processor's cache, as cat does;
//   DeleteRecord: deleting the record on show, as Del Addr does, against copying the book
//   and flushing the copy;
//   PageActivation: the whole activation of the recipient page, choice list included,
//   against the same sequential read as FirstLines.
//
// The books are built in a fresh directory under $TMPDIR, on the file system that holds it.
// Usage: addressbook_bench [Google Benchmark options]
#include "addressbook/AddrBook.h"
#include "addressbook/AddrUnit.h"
#include "app/IntroUnit.h"
#include "app/Wizard.h"
#include "platform/qt/Dialogs.h"
#include "size/SizeUnit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using addressbook::TAddrRec;

constexpr const char* book = addressbook::addressBookName;
constexpr std::size_t ioChunk = 1 << 20;

[[noreturn]] void die(const std::string& what)
{
    std::perror(what.c_str());
    std::exit(1);
}

// A book of `count` addresses of four lines, of the lengths that real addresses have.
std::vector<TAddrRec> addresses(int count)
{
    std::vector<TAddrRec> records(std::size_t(count), TAddrRec{});
    for (int i = 0; i < count; ++i) {
        TAddrRec& r = records[std::size_t(i)];
        r.Line1.assign("Customer number " + std::to_string(i));
        r.Line2.assign(std::to_string(100 + i % 9900) + " Long Meadow Road, Apartment 4B");
        r.Line3.assign("Springfield, IL " + std::to_string(60000 + i % 9999));
        r.Line4.assign("United States of America");
    }
    return records;
}

void writeAll(const std::string& name, const void* data, std::size_t size, bool flush)
{
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        die(name);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n =
            ::write(fd, static_cast<const char*>(data) + done, std::min(ioChunk, size - done));
        if (n <= 0)
            die(name);
        done += std::size_t(n);
    }
    if (flush && ::fsync(fd) != 0)
        die(name);
    ::close(fd);
}

// Reads the whole file into `bytes`, which is already as large as the file, so that the floor
// is the reading alone and not the allocation of the buffer.
void readAll(const std::string& name, std::vector<char>& bytes)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        die(name);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            die(name);
        done += std::size_t(n);
    }
    ::close(fd);
}

// The pieces in which the read floor reads a book: 128 KiB, the buffer of coreutils' cat. They
// stay in the processor's cache, as the book operations' transfers of 367 records do; one
// buffer as large as the book would fall out of it and be slower than what it bounds.
constexpr std::size_t floorPiece = 128 * 1024;

// Reads the whole file from start to end in pieces of `piece`'s size, each into `piece`.
void readSequentially(const std::string& name, std::vector<char>& piece)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        die(name);
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0)
            die(name);
        if (n == 0)
            break;
        benchmark::DoNotOptimize(piece.data());
    }
    ::close(fd);
}

std::vector<char> bufferFor(int count)
{
    return std::vector<char>(std::size_t(count) * sizeof(TAddrRec), 1);
}

// The books of each size, built once and written back before each measurement that changes
// them.
const std::vector<TAddrRec>& records(int count)
{
    static std::map<int, std::vector<TAddrRec>> built;
    auto it = built.find(count);
    if (it == built.end())
        it = built.emplace(count, addresses(count)).first;
    return it->second;
}

void writeBook(int count)
{
    const auto& r = records(count);
    writeAll(book, r.data(), r.size() * sizeof(TAddrRec), true);
}

// Times an operation and its floor in the same iterations.
class Pair {
public:
    explicit Pair(benchmark::State& state, double goal)
        : state_(state)
        , goal_(goal)
    {
    }
    ~Pair()
    {
        const double n = double(state_.iterations());
        state_.counters["floor_ms"] = floor_ * 1e3 / n;
        state_.counters["ratio"] = operation_ / floor_;
        state_.counters["goal"] = goal_;
    }

    template <typename F> void floor(F f) { floor_ += seconds(f); }
    template <typename F> void operation(F f)
    {
        const double s = seconds(f);
        operation_ += s;
        state_.SetIterationTime(s);
    }

private:
    template <typename F> static double seconds(F f)
    {
        const auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& state_;
    double goal_;
    double floor_ = 0;
    double operation_ = 0;
};

void BM_FirstLines(benchmark::State& state)
{
    const int count = int(state.range(0));
    writeBook(count);
    std::vector<char> piece(floorPiece, 1);
    Pair pair(state, 3);
    for (auto _ : state) {
        pair.floor([&] { readSequentially(book, piece); });
        pair.operation([] { benchmark::DoNotOptimize(addressbook::FirstLines(book)); });
    }
}

void BM_DeleteRecord(benchmark::State& state)
{
    const int count = int(state.range(0));
    std::vector<char> bytes = bufferFor(count);
    Pair pair(state, 2);
    for (auto _ : state) {
        writeBook(count);
        pair.floor([&] {
            readAll(book, bytes);
            writeAll("copy.tmp", bytes.data(), bytes.size(), true);
        });
        // As Del Addr does it: only while the record at the index is still the one on show.
        const addressbook::TAddrRec shown = addressbook::ReadRecord(book, count / 2);
        pair.operation([&] {
            const addressbook::DeleteResult result =
                addressbook::DeleteRecord(book, count / 2, shown);
            if (!result.deleted)
                state.SkipWithError("the record on show was not deleted");
            benchmark::DoNotOptimize(result);
        });
    }
    ::unlink("copy.tmp");
}

// The page shows no dialog while it is activated; one would be a fault of the measurement.
class NoDialogs : public platform::Dialogs {
public:
    void beep() override { fail("beep"); }
    void alert(const QString& text) override { fail("alert: " + text); }
    void errorBox(const QString& message) override { fail("error: " + message); }
    std::optional<QColor> chooseColor(const QColor&) override { fail("colour dialog"); }
    bool print(QPrinter&, const QStringList&) override { fail("print dialog"); }

    [[noreturn]] static void fail(const QString& what)
    {
        std::cerr << "unexpected " << what.toStdString() << "\n";
        std::exit(1);
    }
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "addressbook_bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// From the envelope size page's Next to the recipient page shown: the font names, the book's
// first lines in the choice list, the stored record in the memo, and the page painted.
void BM_PageActivation(benchmark::State& state)
{
    const int count = int(state.range(0));
    writeBook(count);
    std::vector<char> piece(floorPiece, 1);
    application();
    NoDialogs dialogs;
    app::Wizard wizard({dialogs, [] {}});
    wizard.start();
    wizard.IntroForm->Config.AddrRecNo = count / 2;
    Pair pair(state, 10);
    for (auto _ : state) {
        pair.floor([&] { readSequentially(book, piece); });
        pair.operation([&] {
            wizard.moveTo(*wizard.AddrForm);
            QCoreApplication::processEvents();
        });
        if (wizard.AddrForm->AddressMemo->toPlainText().isEmpty())
            NoDialogs::fail("no address shown");
        wizard.moveTo(*wizard.SizeForm);
        QCoreApplication::processEvents();
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseManualTime();
}

BENCHMARK(BM_FirstLines)->Apply(sizes);
BENCHMARK(BM_DeleteRecord)->Apply(sizes);
BENCHMARK(BM_PageActivation)->Apply(sizes);

// The books live in a directory of their own for the whole run.
class BenchDirectory {
public:
    BenchDirectory()
        : previous_(fs::current_path())
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        std::string pattern = (fs::temp_directory_path() / "postwain-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            die("mkdtemp");
        path_ = pattern;
        fs::current_path(path_);
    }
    ~BenchDirectory()
    {
        std::error_code ignored;
        fs::current_path(previous_, ignored);
        fs::remove_all(path_, ignored);
    }

private:
    fs::path previous_;
    fs::path path_;
};

const BenchDirectory benchDirectory;

} // namespace

BENCHMARK_MAIN();
