// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/FileFaults.h"

#include <chrono>
#include <functional>
#include <sys/types.h>

// Runs `body` in a child made by fork, which the record-file layer treats as another copy
// of the program. The child ends with code 0 when the body returns, 3 when it raises.
pid_t startChild(const std::function<void()>& body);

// Waits for the child; its wait status.
int waitChild(pid_t child);

// A fault seam that kills its own process with SIGKILL just before the step of that index,
// as a crash or a power cut would stop the program between two steps.
class KillAtStep : public platform::FileFaults {
public:
    explicit KillAtStep(int index)
        : index_(index)
    {
    }
    std::optional<platform::Fault> before(platform::FileStep step) override;

private:
    int index_;
    int seen_ = 0;
};

// Another copy of the program, a forked child, that holds the working directory's lock for
// `hold`, from the moment the constructor returns.
class LockingCopy {
public:
    explicit LockingCopy(std::chrono::milliseconds hold);
    ~LockingCopy() { wait(); }
    LockingCopy(const LockingCopy&) = delete;
    LockingCopy& operator=(const LockingCopy&) = delete;
    void wait();

private:
    pid_t child_ = -1;
};
