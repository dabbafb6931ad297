// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started as a user starts it: its welcome page appears without a word
// with the printing system, whatever state the CUPS scheduler is in. The first-paint probe of
// the start-up benchmark tells when the welcome page is on show; at that moment the program
// must have loaded no CUPS library and made no connection to the scheduler.
#include "tests/support/RowNames.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Long enough for a loaded machine; the welcome page appears within a fraction of it. A
// start that waits for the scheduler never shows it, against a scheduler that never answers.
constexpr int paintTimeoutMs = 20'000;

// A scheduler that takes connections and never answers. What connects waits in its queue.
class SilentScheduler {
public:
    explicit SilentScheduler(const std::string& path)
        : path_(path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 16) != 0)
            ADD_FAILURE() << "cannot listen on " << path << ": " << std::strerror(errno);
    }
    ~SilentScheduler()
    {
        if (fd_ >= 0)
            ::close(fd_);
        ::unlink(path_.c_str());
    }
    SilentScheduler(const SilentScheduler&) = delete;
    SilentScheduler& operator=(const SilentScheduler&) = delete;

    bool connected() const
    {
        const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return false;
        ::close(client);
        return true;
    }

private:
    std::string path_;
    int fd_ = -1;
};

// The program, started with the probe, in the working folder; killed at the end.
class StartedProgram {
public:
    explicit StartedProgram(const std::string& cupsServer)
    {
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "pipe: " << std::strerror(errno);
            return;
        }
        // The test's environment, with the probe, the scheduler and the platform of its own.
        // A program built with AddressSanitizer would refuse a preloaded library before its
        // run-time; the probe intercepts nothing of it.
        const std::string own[] = {
            "LD_PRELOAD=", "CUPS_SERVER=", "QT_QPA_PLATFORM=", "ASAN_OPTIONS="};
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::vector<std::string> env;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (std::none_of(std::begin(own), std::end(own),
                             [&text](const std::string& name) { return text.rfind(name, 0) == 0; }))
                env.push_back(text);
        }
        env.push_back("LD_PRELOAD=" POSTWAIN_PROBE);
        env.push_back("CUPS_SERVER=" + cupsServer);
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("ASAN_OPTIONS=" + std::string(asan && *asan ? asan : "") +
                      (asan && *asan ? ":" : "") + "verify_asan_link_order=0");
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, report[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char program[] = POSTWAIN_PROGRAM;
        char* argv[] = {program, nullptr};
        const int error = ::posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(report[1]);
        report_ = report[0];
        if (error != 0) {
            ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(error);
            pid_ = -1;
        }
    }
    ~StartedProgram()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (report_ >= 0)
            ::close(report_);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Whether the first window painted its first frame in time.
    bool painted()
    {
        pollfd wait{report_, POLLIN, 0};
        std::int64_t when = 0;
        return pid_ > 0 && ::poll(&wait, 1, paintTimeoutMs) == 1 &&
               ::read(report_, &when, sizeof when) == sizeof when;
    }

    // The files that the program has mapped whose names hold `part`.
    std::vector<std::string> mapped(const std::string& part) const
    {
        std::vector<std::string> found;
        std::ifstream maps("/proc/" + std::to_string(pid_) + "/maps");
        for (std::string line; std::getline(maps, line);)
            if (line.find(part) != std::string::npos)
                found.push_back(line.substr(line.find('/')));
        return found;
    }

private:
    pid_t pid_ = -1;
    int report_ = -1;
};

struct SchedulerState {
    const char* name;
    bool listening;
};

void PrintTo(const SchedulerState& state, std::ostream* out)
{
    *out << state.name;
}

class Startup : public ::testing::TestWithParam<SchedulerState> {};

TEST_P(Startup, TheWelcomePageAppearsWithoutAWordWithCups)
{
    ScopedWorkDir dir;
    const std::string socket = (dir.path() / "cups.sock").string();
    std::optional<SilentScheduler> scheduler;
    if (GetParam().listening)
        scheduler.emplace(socket);

    StartedProgram program(socket);
    ASSERT_TRUE(program.painted()) << "no welcome page within " << paintTimeoutMs / 1000 << " s";
    EXPECT_EQ(program.mapped("libcups"), std::vector<std::string>{});
    EXPECT_EQ(program.mapped("printsupport/"), std::vector<std::string>{})
        << "Qt's printer plugin is loaded";
    if (scheduler) {
        EXPECT_FALSE(scheduler->connected()) << "the program connected to the scheduler";
    }
}

INSTANTIATE_TEST_SUITE_P(Scheduler, Startup,
                         ::testing::Values(SchedulerState{"NeverAnswers", true},
                                           SchedulerState{"Stopped", false}),
                         byRowName);

} // namespace
