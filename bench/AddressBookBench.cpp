// Address book speed, each operation as a ratio to the floor measured in the same run:
//   the list of first lines, against reading the book sequentially into memory;
//   a delete, against copying the book and flushing the copy to the disk;
//   a whole activation of the recipient page, against the same reading floor.
//
// Run from any directory: the books are built in a fresh directory under $TMPDIR, on the
// file system that holds it. Usage: addressbook_bench [Google Benchmark options]
#include "addressbook/AddrBook.h"
#include "addressbook/AddrUnit.h"
#include "app/IntroUnit.h"
#include "app/Wizard.h"
#include "platform/qt/Dialogs.h"
#include "size/SizeUnit.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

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

void BM_ReadFloor(benchmark::State& state)
{
    writeBook(int(state.range(0)));
    std::vector<char> bytes = bufferFor(int(state.range(0)));
    for (auto _ : state) {
        readAll(book, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void BM_FirstLines(benchmark::State& state)
{
    writeBook(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(addressbook::FirstLines(book));
}

void BM_CopyFlushFloor(benchmark::State& state)
{
    writeBook(int(state.range(0)));
    std::vector<char> bytes = bufferFor(int(state.range(0)));
    for (auto _ : state) {
        readAll(book, bytes);
        writeAll("copy.tmp", bytes.data(), bytes.size(), true);
    }
    ::unlink("copy.tmp");
}

void BM_DeleteRecord(benchmark::State& state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        writeBook(count);
        state.ResumeTiming();
        benchmark::DoNotOptimize(addressbook::DeleteRecord(book, count / 2));
    }
}

// The page shows no dialog while it is activated; one would be a fault of the measurement.
class NoDialogs : public platform::Dialogs {
public:
    void beep() override { fail("beep"); }
    void alert(const QString& text) override { fail("alert: " + text); }
    void errorBox(const QString& message) override { fail("error: " + message); }
    std::optional<QColor> chooseColor(const QColor&) override
    {
        fail("colour dialog");
        return std::nullopt;
    }
    bool print(QPrinter&) override
    {
        fail("print dialog");
        return false;
    }

private:
    [[noreturn]] static void fail(const QString& what)
    {
        std::cerr << "unexpected " << what.toStdString() << "\n";
        std::exit(1);
    }
};

// From the envelope size page's Next to the recipient page shown: the font names, the list
// of first lines in the choice list, the current record in the memo, and the page painted.
void BM_PageActivation(benchmark::State& state)
{
    const int count = int(state.range(0));
    writeBook(count);
    NoDialogs dialogs;
    Wizard wizard({dialogs, [] {}});
    wizard.start();
    wizard.IntroForm->Config.AddrRecNo = count / 2;
    for (auto _ : state) {
        wizard.moveTo(wizard.currentPage(), wizard.AddrForm);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (wizard.AddrForm->AddressMemo->toPlainText().isEmpty())
            NoDialogs().errorBox("no address shown");
        wizard.moveTo(wizard.AddrForm, wizard.SizeForm);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ReadFloor)->Apply(sizes);
BENCHMARK(BM_FirstLines)->Apply(sizes);
BENCHMARK(BM_CopyFlushFloor)->Apply(sizes);
BENCHMARK(BM_DeleteRecord)->Apply(sizes);
BENCHMARK(BM_PageActivation)->Apply(sizes);

// Prints the usual table, then each operation against its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark.
            if (run.error_occurred ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median"))
                continue;
            times_[run.run_name.function_name + "/" + run.run_name.args] =
                run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        struct Ratio {
            const char* operation;
            const char* floor;
            double goal;
        };
        const Ratio ratios[] = {
            {"BM_FirstLines", "BM_ReadFloor", 3},
            {"BM_DeleteRecord", "BM_CopyFlushFloor", 2},
            {"BM_PageActivation", "BM_ReadFloor", 10},
        };
        std::printf("\n%-20s %9s %12s %12s %8s %6s\n", "operation", "records", "time (ms)",
                    "floor (ms)", "ratio", "goal");
        for (const Ratio& r : ratios) {
            for (const char* records : {"10000", "100000"}) {
                const auto op = times_.find(std::string(r.operation) + "/" + records);
                const auto floor = times_.find(std::string(r.floor) + "/" + records);
                if (op == times_.end() || floor == times_.end())
                    continue;
                std::printf("%-20s %9s %12.3f %12.3f %8.2f %6.0f\n", r.operation + 3, records,
                            op->second, floor->second, op->second / floor->second, r.goal);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::string pattern = (fs::temp_directory_path() / "postwain-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        die("mkdtemp");
    const fs::path previous = fs::current_path();
    fs::current_path(pattern);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    fs::current_path(previous);
    fs::remove_all(pattern);
    return 0;
}
