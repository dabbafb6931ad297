// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/FileFaults.h"
#include "tests/support/TempDir.h"
#include "tests/support/WizardDriver.h"

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The files of the working directory, byte for byte; directories and links by kind.
struct FileSnapshot {
    std::map<std::string, std::vector<unsigned char>> files;
    std::map<std::string, std::string> others;

    static FileSnapshot take();
    bool operator==(const FileSnapshot&) const = default;
};

// A step that only runs after another one failed, to undo what that left half-done.
inline bool isCleanupStep(platform::FileStep step)
{
    return step == platform::FileStep::Truncate;
}

// Which step of a run failed, among the steps of the run without faults.
struct FailedStep {
    std::vector<platform::FileStep> steps;
    int index;
    FileSnapshot before;
    // What the action showed, in order, the error box last.
    QStringList shown;
    // The cleanup after the failing step failed as well.
    bool cleanupFailed = false;

    platform::FileStep kind() const { return steps[std::size_t(index)]; }
    // The index of the n-th step (from 0) of that kind, or -1.
    int indexOf(platform::FileStep kind, int occurrence = 0) const;
    // True when the failing step came after the n-th step of that kind had been done.
    bool after(platform::FileStep kind, int occurrence = 0) const
    {
        const int done = indexOf(kind, occurrence);
        return done >= 0 && index > done;
    }
};

// A user action that touches files, each run in a fresh working directory with a fresh
// wizard. `prepare` lays out the files and brings the wizard to the page of the action
// without faults; `perform` is the action itself, run under the
// seam; `check` tests the promises after a failure at the given step; `retry`, when set,
// repeats the action without faults, which must then show no error. An action of several
// handlers goes on after a failing one, as the user would.
struct FaultAction {
    std::string name;
    std::string testName;
    std::function<void(WizardDriver&)> prepare;
    std::function<void(WizardDriver&)> perform;
    std::function<void(WizardDriver&, const FailedStep&)> check;
    std::function<void(WizardDriver&)> retry;
    // The action is one handler, which the error ends: nothing is shown after the error box.
    bool endsAtTheError = true;
    // Steps whose failure the action deliberately does not report, once what it promised
    // is done; a failure there shows nothing.
    std::function<bool(const FailedStep&)> unreported;
};

// The actions of each subsystem, and all of them.
std::vector<FaultAction> bookActions();
std::vector<FaultAction> finishActions();
std::vector<FaultAction> importActions();
const std::vector<const FaultAction*>& faultActions();
