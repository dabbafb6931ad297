// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Keeps a second copy of the program out of the working directory's data files while this
// one has any of them open, or is in the middle of an operation that replaces one by rename.
//
// The lock is an exclusive flock on the working directory itself: it belongs to the
// directory, so renaming a file over another cannot slip out from under it, and it is held
// once per process however many files or operations hold it. A second copy that meets it
// waits for it up to about two seconds, then fails with "I/O error 32". It is advisory: other
// programs can still read, and are not stopped from writing.
class SharingLock {
public:
    SharingLock(); // throws EInOutError
    ~SharingLock();
    SharingLock(const SharingLock&) = delete;
    SharingLock& operator=(const SharingLock&) = delete;
};

} // namespace platform
