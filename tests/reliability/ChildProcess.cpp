// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/ChildProcess.h"

#include "platform/core/SharingLock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

pid_t startChild(const std::function<void()>& body)
{
    // Text still buffered at the fork would be copied into the child and printed twice, as the
    // child flushes too.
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
        // An exception that got past here would unwind into the child's copy of the caller and run
        // the rest of the tests twice.
        code = 3;
    }
    // `_exit` skips the exit handlers and static destructors inherited from the parent, and
    // flushes nothing itself.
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
    // Index 0 kills before the first step; an index equal to the number of steps never fires.
    if (seen_++ == index_)
        ::kill(::getpid(), SIGKILL);
    return std::nullopt;
}

LockingCopy::LockingCopy(std::chrono::milliseconds hold)
{
    int ready[2];
    if (::pipe(ready) != 0)
        throw std::runtime_error("pipe failed");
    child_ = startChild([&] {
        platform::SharingLock lock;
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            throw std::runtime_error("cannot tell the parent");
        std::this_thread::sleep_for(hold);
    });
    ::close(ready[1]);
    // With the parent's write end closed, a child that dies before writing makes this read return
    // 0 instead of blocking.
    char byte = 0;
    const bool locked = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!locked)
        throw std::runtime_error("the other copy did not take the lock");
}

void LockingCopy::wait()
{
    if (child_ > 0)
        waitChild(child_);
    // Makes a second call, such as the destructor's, do nothing.
    child_ = -1;
}
