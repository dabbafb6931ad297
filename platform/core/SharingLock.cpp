// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SharingLock.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {
int lockFd = -1;
int holders = 0;
pid_t holder = 0;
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
    if (lockFd >= 0 && ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        error = errno;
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
