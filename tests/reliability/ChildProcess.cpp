// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

pid_t startChild(const std::function<void()>& body)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child > 0)
        return child;
    int code = 0;
    try {
        body();
    } catch (...) {
        code = 3;
    }
    std::fflush(nullptr);
    ::_exit(code);
}

int waitChild(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

std::optional<platform::Fault> KillAtStep::before(platform::FileStep)
{
    if (seen_++ == index_)
        ::kill(::getpid(), SIGKILL);
    return std::nullopt;
}
