// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SharingLock.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

int lockFd = -1;
int holders = 0;
pid_t holder = 0;

// The other copy holds the lock for one file operation at a time, a few milliseconds as a
// rule: a copy that meets it tries again for this long before it gives up.
constexpr auto patience = std::chrono::seconds(2);
constexpr auto retryPause = std::chrono::milliseconds(1);

// Takes the lock on the open directory, waiting for another copy to let it go; 0 or the
// error number.
int lockWaiting(int fd)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return error;
        std::this_thread::sleep_for(retryPause);
    }
    return 0;
}

} // namespace

SharingLock::SharingLock()
{
    // A child made by fork shares its parent's lock; it must take one of its own, as a
    // second copy of the program would.
    if (holder != ::getpid()) {
        lockFd = -1;
        holders = 0;
        holder = ::getpid();
    }
    if (holders++ > 0)
        return;
    lockFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int error = lockFd < 0 ? errno : 0;
    if (lockFd >= 0 && (error = lockWaiting(lockFd)) != 0) {
        ::close(lockFd);
        lockFd = -1;
    }
    if (error != 0) {
        holders = 0;
        throw EInOutError::fromErrno(error);
    }
}

SharingLock::~SharingLock()
{
    if (holder != ::getpid() || --holders > 0)
        return;
    ::close(lockFd); // closing the only descriptor releases the flock
    lockFd = -1;
}

} // namespace platform
