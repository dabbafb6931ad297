// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up speed and memory of the wizard against a bare Qt Widgets window.
//
// Each round starts every program of the table once, in an order that turns by one each
// round: the bare window (bare_window, built in this tree with the same compiler and flags),
// the wizard, and the wizard while the CUPS scheduler is stopped and while it takes
// connections and never answers. Every program gets the probe (LD_PRELOAD of
// libfirstpaint_probe.so), which writes the moment its first window's first frame goes to the
// window system into a pipe; the programs themselves read no argument and no environment
// variable of the benchmark's. Measured per start:
//   first paint: from just before the program is started (posix_spawn) to that moment;
//   peak memory: the program's peak resident set (VmHWM), read once it has been idle for the
//     settle time after its first paint, and then it is killed.
// Reported: the medians of the rounds, and each median's ratio to the bare window's.
// The CUPS rows point the programs' CUPS client at a socket that does not exist (a stopped
// scheduler) and at one that takes connections and never answers (a scheduler that hangs);
// the benchmark counts the connections that reach the silent one, which must be none.
//
// Usage: startup_bench --help tells the options and the exit status.
// The programs run in a fresh folder under $TMPDIR, without settings or address books. The
// xcb platform runs on a private Xvfb; it is left out when Xvfb is missing.
#include "bench/ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int paintTimeoutMs = 30'000;

// A further program to start beside the wizard, as a row of its own: an earlier build, say.
struct ExtraProgram {
    std::string name;
    std::string path;
};

struct Options {
    int rounds = 31;
    int settleMs = 300;
    std::vector<std::string> platforms = {"offscreen", "xcb"};
    std::string wizard;
    std::vector<ExtraProgram> extras;
};

constexpr const char* usageText =
    "usage: startup_bench [--rounds N] [--settle MS] [--platform offscreen|xcb|all]\n"
    "                     [--wizard PATH] [--also NAME=PATH]...\n";

constexpr const char* helpText =
    "Starts a bare Qt window and the wizard in turn, N rounds (31), interleaved, and prints\n"
    "the medians of their time from the start to the first paint and of their peak memory,\n"
    "with each one's ratio to the bare window's. The wizard is also started with the CUPS\n"
    "scheduler stopped and with a scheduler that never answers.\n"
    "  --rounds N        rounds of starts (31)\n"
    "  --settle MS       how long a program runs on after its first paint before its peak\n"
    "                    memory is read (300)\n"
    "  --platform P      offscreen, xcb (on a private Xvfb) or all (all)\n"
    "  --wizard PATH     the wizard to measure (the postwain beside this program)\n"
    "  --also NAME=PATH  one more program to start in every round, as the row NAME\n"
    "Exit status: 0 when the wizard meets the goals (first paint within 1.3x and peak\n"
    "memory within 1.2x of the bare window, on every platform and in every CUPS row, with\n"
    "no connection to the scheduler), 1 when it misses them, 2 on a bad argument, 3 when a\n"
    "measurement fails.\n";

[[noreturn]] void usage()
{
    std::cerr << usageText;
    std::exit(2);
}

Options parseOptions(int argc, char* argv[])
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usageText << helpText;
            std::exit(0);
        }
        if (i + 1 >= argc)
            usage();
        const std::string value = argv[++i];
        try {
            if (arg == "--rounds") {
                options.rounds = std::stoi(value);
            } else if (arg == "--settle") {
                options.settleMs = std::stoi(value);
            } else if (arg == "--platform") {
                options.platforms = value == "all" ? std::vector<std::string>{"offscreen", "xcb"}
                                                   : std::vector<std::string>{value};
            } else if (arg == "--wizard") {
                options.wizard = value;
            } else if (arg == "--also") {
                const std::size_t equals = value.find('=');
                if (equals == 0 || equals == std::string::npos || equals + 1 == value.size())
                    usage();
                options.extras.push_back({value.substr(0, equals), value.substr(equals + 1)});
            } else {
                usage();
            }
        } catch (const std::logic_error&) {
            usage();
        }
    }
    if (options.rounds < 1 || options.settleMs < 0)
        usage();
    for (const std::string& platform : options.platforms)
        if (platform != "offscreen" && platform != "xcb")
            usage();
    return options;
}

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

std::int64_t monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The folder of this program, where the build puts the programs and the probe beside it.
fs::path ownFolder()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::optional<fs::path> onPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

// A fresh folder under $TMPDIR, removed with everything in it at the end.
class Scratch {
public:
    Scratch()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/startup-bench.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            fail("cannot make a folder under $TMPDIR: " + std::string(std::strerror(errno)));
        path_ = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The environment of a started program: the benchmark's own, with these variables set or,
// for an empty value, removed.
class Environment {
public:
    explicit Environment(const std::map<std::string, std::string>& changes)
    {
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (!changes.contains(name))
                entries_.push_back(text);
        }
        for (const auto& [name, value] : changes)
            if (!value.empty())
                entries_.push_back(name + "=" + value);
        for (std::string& entry : entries_)
            pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }

    char** get() { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

class Pipe {
public:
    Pipe()
    {
        if (::pipe2(fds_, O_CLOEXEC) != 0)
            fail("pipe: " + std::string(std::strerror(errno)));
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int read() const { return fds_[0]; }
    int write() const { return fds_[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int end)
    {
        if (fds_[end] >= 0)
            ::close(fds_[end]);
        fds_[end] = -1;
    }
    int fds_[2] = {-1, -1};
};

// Reads up to `size` bytes within the time left; the count read, 0 at the end of the pipe,
// or -1 when the time ran out.
ssize_t readWithin(int fd, void* data, std::size_t size, int timeoutMs)
{
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, timeoutMs);
    if (ready <= 0)
        return -1;
    return ::read(fd, data, size);
}

pid_t spawn(const std::vector<std::string>& command, char** env, const fs::path& folder,
            int reportFd, const fs::path& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (reportFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, reportFd, 3);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + command[0] + ": " + std::strerror(error));
    return pid;
}

// The last ten lines of a log.
std::string tail(const fs::path& log)
{
    std::ifstream in(log);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string text;
    for (std::size_t i = lines.size() > 10 ? lines.size() - 10 : 0; i < lines.size(); ++i)
        text += "  " + lines[i] + "\n";
    return text;
}

// Whether something listens on the Unix socket at `path`.
bool answers(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    std::strcpy(address.sun_path, path.c_str());
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// A private X server on a free display, ended by its process id. Another program may take the
// display that Xvfb chose at the same moment; the server is then started again.
class XServer {
public:
    explicit XServer(const fs::path& program, const fs::path& log)
        : log_(log)
    {
        for (int attempt = 0; attempt < 3 && display_.empty(); ++attempt)
            start(program, log);
        if (display_.empty())
            fail("Xvfb did not start; see " + log.string());
    }
    ~XServer() { stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }

    // Fails when the server has gone, so that no program is blamed for it.
    void requireRunning() const
    {
        if (::waitpid(pid_, nullptr, WNOHANG) != 0)
            fail("Xvfb on " + display_ + " ended during the benchmark; its output:\n" + tail(log_));
    }

private:
    void start(const fs::path& program, const fs::path& log)
    {
        Pipe displayNumber;
        Environment env({});
        pid_ = spawn({program, "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten",
                      "tcp", "-noreset"},
                     env.get(), "/", displayNumber.write(), log);
        displayNumber.closeWrite();
        char text[16] = {};
        const ssize_t n = readWithin(displayNumber.read(), text, sizeof text - 1, 10'000);
        const int number = std::atoi(text);
        if (n > 0 && answers("/tmp/.X11-unix/X" + std::to_string(number)) &&
            ::waitpid(pid_, nullptr, WNOHANG) == 0) {
            display_ = ":" + std::to_string(number);
            return;
        }
        stop();
    }

    void stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    fs::path log_;
    pid_t pid_ = -1;
    std::string display_;
};

// A CUPS scheduler that hangs: a socket that takes connections (the system queues them) and
// never answers. What connects is counted.
class SilentScheduler {
public:
    explicit SilentScheduler(fs::path path)
        : path_(std::move(path))
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd_ < 0 || path_.string().size() >= sizeof address.sun_path)
            fail("cannot make the silent scheduler's socket " + path_.string());
        std::strcpy(address.sun_path, path_.c_str());
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 64) != 0)
            fail("cannot listen on " + path_.string() + ": " + std::strerror(errno));
    }
    ~SilentScheduler()
    {
        dropConnections();
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    SilentScheduler(const SilentScheduler&) = delete;
    SilentScheduler& operator=(const SilentScheduler&) = delete;

    const fs::path& path() const { return path_; }

    // The connections made since the last call, each closed unanswered.
    int dropConnections()
    {
        int count = 0;
        for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            ::close(client);
            ++count;
        }
        return count;
    }

private:
    fs::path path_;
    int fd_ = -1;
};

// A program of the table, as it is started.
struct Variant {
    std::string name;
    fs::path program;
    // CUPS_SERVER for the program; empty keeps the benchmark's.
    std::string cupsServer;
    SilentScheduler* silent = nullptr;
};

struct Sample {
    double paintMs = 0;
    double peakMiB = 0;
};

// A program that showed no window within the time allowed.
struct NoWindow : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The peak resident set of a running process, in KiB, from /proc.
long peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

class Bench {
public:
    Bench(const Options& options, const fs::path& folder, const fs::path& probe)
        : options_(options)
        , folder_(folder)
        , probe_(probe)
    {
    }

    Sample run(const Variant& variant, const std::map<std::string, std::string>& platformEnv)
    {
        std::map<std::string, std::string> changes = platformEnv;
        changes["LD_PRELOAD"] = probe_;
        if (!variant.cupsServer.empty())
            changes["CUPS_SERVER"] = variant.cupsServer;
        Environment env(changes);
        const fs::path log = folder_ / "output.log";
        fs::remove(log);

        Pipe report;
        const std::int64_t started = monotonicNs();
        const pid_t pid = spawn({variant.program}, env.get(), folder_, report.write(), log);
        report.closeWrite();
        std::int64_t painted = 0;
        const ssize_t n = readWithin(report.read(), &painted, sizeof painted, paintTimeoutMs);
        if (n == sizeof painted)
            std::this_thread::sleep_for(std::chrono::milliseconds(options_.settleMs));
        const long peakKiB = peakResidentKiB(pid);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        if (variant.silent && variant.silent->dropConnections() > 0)
            ++cupsContacts_[variant.name];
        if (n != sizeof painted)
            throw NoWindow(variant.name + " showed no window within " +
                           std::to_string(paintTimeoutMs / 1000) + " s; its output:\n" + tail(log));
        return {double(painted - started) / 1e6, double(peakKiB) / 1024.0};
    }

    int cupsContacts(const std::string& name) const
    {
        const auto found = cupsContacts_.find(name);
        return found == cupsContacts_.end() ? 0 : found->second;
    }

private:
    const Options& options_;
    fs::path folder_;
    fs::path probe_;
    std::map<std::string, int> cupsContacts_;
};

// The value below which the fraction `q` of the values lie, interpolated between neighbours.
double quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const std::size_t below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

struct Goal {
    double paintRatio = 1.3;
    double memoryRatio = 1.2;
};

// Runs every variant `rounds` times on one platform, interleaved, and prints the table.
// A variant that shows no window in time is not started again. True when the wizard meets
// the goals there.
bool measurePlatform(
    Bench& bench, const Options& options, const std::string& platform,
    const std::map<std::string, std::string>& platformEnv, const std::vector<Variant>& variants,
    std::size_t wizardRows, const std::function<void()>& requirePlatform = [] {})
{
    std::map<std::string, std::vector<double>> paint;
    std::map<std::string, std::vector<double>> memory;
    // Each round's first paint over the bare window's of the same round.
    std::map<std::string, std::vector<double>> pairedRatio;
    std::map<std::string, std::string> hung;
    const auto start = [&](const Variant& variant) -> std::optional<Sample> {
        if (hung.contains(variant.name))
            return std::nullopt;
        try {
            return bench.run(variant, platformEnv);
        } catch (const NoWindow& error) {
            requirePlatform();
            hung[variant.name] = error.what();
            return std::nullopt;
        }
    };
    // One start of each first, not counted: the file system's and the fonts' caches filled.
    for (const Variant& variant : variants)
        start(variant);
    for (int round = 0; round < options.rounds; ++round) {
        std::map<std::string, double> thisRound;
        for (std::size_t i = 0; i < variants.size(); ++i) {
            const Variant& variant = variants[(i + std::size_t(round)) % variants.size()];
            if (const std::optional<Sample> sample = start(variant)) {
                paint[variant.name].push_back(sample->paintMs);
                memory[variant.name].push_back(sample->peakMiB);
                thisRound[variant.name] = sample->paintMs;
            }
        }
        if (const auto bare = thisRound.find(variants.front().name); bare != thisRound.end())
            for (const auto& [name, ms] : thisRound)
                pairedRatio[name].push_back(ms / bare->second);
    }

    std::printf("\nPlatform %s: medians of %d rounds\n", platform.c_str(), options.rounds);
    const std::string& bare = variants.front().name;
    if (hung.contains(bare)) {
        std::printf("  %s\n", hung[bare].c_str());
        return false;
    }
    const double barePaint = median(paint[bare]);
    const double bareMemory = median(memory[bare]);
    // The ratio is that of the medians; the paired ratio, the median of each round's ratio,
    // is the steadier of the two while the machine's load changes during the run.
    std::printf("  %-28s %11s %15s %6s %6s %12s %6s\n", "program", "first paint", "quartiles",
                "ratio", "paired", "peak memory", "ratio");
    for (const Variant& variant : variants) {
        if (hung.contains(variant.name)) {
            std::printf("  %-28s no window within %d s\n", variant.name.c_str(),
                        paintTimeoutMs / 1000);
            continue;
        }
        const std::vector<double>& times = paint[variant.name];
        const double p = median(times);
        const double m = median(memory[variant.name]);
        std::printf("  %-28s %8.1f ms %6.1f-%5.1f ms %6.2f %6.2f %8.1f MiB %6.2f\n",
                    variant.name.c_str(), p, quantile(times, 0.25), quantile(times, 0.75),
                    p / barePaint, median(pairedRatio[variant.name]), m, m / bareMemory);
    }
    for (const Variant& variant : variants)
        if (variant.silent)
            std::printf("  %s: %d starts connected to the scheduler\n", variant.name.c_str(),
                        bench.cupsContacts(variant.name));

    // Every row of the wizard has to meet the goal, with or without a scheduler; the rows of
    // further programs are for comparison.
    const Goal goal;
    bool met = true;
    for (std::size_t i = 1; i < wizardRows; ++i) {
        const std::string& name = variants[i].name;
        met = met && !hung.contains(name) && median(paint[name]) / barePaint <= goal.paintRatio &&
              median(memory[name]) / bareMemory <= goal.memoryRatio &&
              bench.cupsContacts(name) == 0;
    }
    std::printf("  goal (first paint within %.1fx, peak memory within %.1fx, no word with "
                "CUPS): %s\n",
                goal.paintRatio, goal.memoryRatio, met ? "met" : "missed");
    std::fflush(stdout);
    return met;
}

int runBench(const Options& options)
{
    const fs::path here = ownFolder();
    const fs::path probe = here / "libfirstpaint_probe.so";
    const fs::path wizard = options.wizard.empty() ? here / "postwain" : fs::path(options.wizard);
    const fs::path bareWindow = here / "bare_window";
    std::vector<fs::path> needed = {probe, wizard, bareWindow};
    for (const ExtraProgram& extra : options.extras)
        needed.push_back(extra.path);
    for (const fs::path& program : needed)
        if (!fs::exists(program))
            fail(program.string() + " is missing: build the project first");

    Scratch scratch;
    const fs::path folder = scratch.path() / "run";
    fs::create_directory(folder);
    SilentScheduler silent(scratch.path() / "silent-cups.sock");

    const char* cups = std::getenv("CUPS_SERVER");
    std::printf("Start-up benchmark: %s against %s\n", wizard.c_str(), bareWindow.c_str());
    std::printf("CUPS as the benchmark found it: %s\n",
                cups && *cups ? cups : "the system's scheduler");
    std::printf("Rounds %d, settle time %d ms, folder %s\n", options.rounds, options.settleMs,
                folder.c_str());
    std::fflush(stdout);

    std::vector<Variant> variants = {
        {"bare window", bareWindow, "", nullptr},
        {"wizard", wizard, "", nullptr},
        {"wizard, CUPS stopped", wizard, (scratch.path() / "no-cups.sock").string(), nullptr},
        {"wizard, CUPS never answers", wizard, silent.path().string(), &silent},
    };
    const std::size_t wizardRows = variants.size();
    for (const ExtraProgram& extra : options.extras)
        variants.push_back({extra.name, extra.path, "", nullptr});

    Bench bench(options, folder, probe);
    bool allMet = true;
    for (const std::string& platform : options.platforms) {
        if (platform == "offscreen") {
            allMet &= measurePlatform(bench, options, platform,
                                      {{"QT_QPA_PLATFORM", "offscreen"}, {"DISPLAY", ""}}, variants,
                                      wizardRows);
            continue;
        }
        const std::optional<fs::path> xvfb = onPath("Xvfb");
        if (!xvfb) {
            std::printf("\nPlatform xcb: left out, Xvfb is not installed\n");
            continue;
        }
        XServer server(*xvfb, scratch.path() / "xvfb.log");
        allMet &= measurePlatform(bench, options, platform,
                                  {{"QT_QPA_PLATFORM", "xcb"},
                                   {"DISPLAY", server.display()},
                                   {"WAYLAND_DISPLAY", ""},
                                   {"XAUTHORITY", ""}},
                                  variants, wizardRows, [&server] { server.requireRunning(); });
    }
    return allMet ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const Options options = parseOptions(argc, argv);
    std::signal(SIGPIPE, SIG_IGN);
    try {
        return runBench(options);
    } catch (const std::exception& error) {
        std::cerr << "startup_bench: " << error.what() << "\n";
        return 3;
    }
}
