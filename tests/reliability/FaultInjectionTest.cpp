// SPDX-License-Identifier: GPL-3.0-or-later
// Every user action that touches a file, run once for each file step it performs with that one
// step failing. The steps are learnt from a run without faults, so a step that an action
// gains later is covered here without a new test.
#include "tests/reliability/FaultActions.h"

#include "platform/core/Errors.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <map>
#include <optional>

using platform::Fault;
using platform::FileStep;

namespace {

// The faults tried at each step, with the message the user must see for each. The first
// is the seam's usual fault for the step: a short transfer for a read or a write, a failing
// system call for the others.
struct FaultCase {
    const char* name;
    Fault (*fault)(FileStep);
    QString (*message)(FileStep);
};

const FaultCase faultCases[] = {
    {"usual", [](FileStep step) { return StepFaults::defaultFault(step); },
     [](FileStep step) {
         if (step == FileStep::Read)
             return QStringLiteral("Read beyond end of file");
         if (step == FileStep::Write)
             return QStringLiteral("Disk full");
         return QStringLiteral("I/O error 5");
     }},
    {"access denied",
     [](FileStep) {
         return Fault{EACCES, false};
     },
     [](FileStep) { return QStringLiteral("File access denied"); }},
};

// Figures for the report: runs per action and the step kinds each one met.
struct Figures {
    struct Row {
        int steps = 0;
        int runs = 0;
        std::map<FileStep, int> kinds;
        // Runs in which a cleanup after the failing step failed too, by the cleanup's kind.
        int cleanupRuns = 0;
        std::map<FileStep, int> cleanupKinds;
    };
    // In the order the actions ran.
    std::vector<std::pair<std::string, Row>> rows;
    Row& row(const std::string& name)
    {
        for (auto& [rowName, row] : rows)
            if (rowName == name)
                return row;
        return rows.emplace_back(name, Row{}).second;
    }
    static Figures& get()
    {
        static Figures figures;
        return figures;
    }
};

class FiguresPrinter : public ::testing::Environment {
public:
    void TearDown() override
    {
        int runs = 0;
        for (const auto& [name, row] : Figures::get().rows) {
            std::cout << "fault injection: " << name << ": " << row.steps << " file steps (";
            const char* separator = "";
            for (const auto& [kind, count] : row.kinds) {
                std::cout << separator << platform::fileStepName(kind) << " " << count;
                separator = ", ";
            }
            std::cout << ") x " << std::size(faultCases) << " faults = " << row.runs
                      << " failing runs";
            if (row.cleanupRuns > 0)
                std::cout << ", and " << row.cleanupRuns << " with the cleanup failing too";
            std::cout << "\n";
            runs += row.runs + row.cleanupRuns;
        }
        if (Figures::get().rows.empty())
            return;
        // Every kind of step the record-file layer has, with how often it was made to fail.
        std::cout << "fault injection: failing runs by step:";
        for (const FileStep kind : platform::allFileSteps) {
            int failed = 0;
            for (const auto& [name, row] : Figures::get().rows) {
                failed +=
                    (row.kinds.count(kind) ? row.kinds.at(kind) : 0) * int(std::size(faultCases));
                failed += row.cleanupKinds.count(kind) ? row.cleanupKinds.at(kind) : 0;
            }
            std::cout << " " << platform::fileStepName(kind) << " " << failed;
            if (failed == 0)
                std::cout << " (no action takes this step)";
        }
        int steps = 0;
        for (const auto& [name, row] : Figures::get().rows)
            steps += row.steps;
        std::cout << "\nfault injection: " << Figures::get().rows.size() << " actions, " << steps
                  << " file steps failed in turn, " << runs << " failing runs, every one checked\n";
    }
};

[[maybe_unused]] const auto* figuresPrinter =
    ::testing::AddGlobalTestEnvironment(new FiguresPrinter);

QStringList errorsIn(const QStringList& shown)
{
    QStringList errors;
    for (const QString& entry : shown)
        if (entry.startsWith(QStringLiteral("error: ")))
            errors << entry;
    return errors;
}

class FaultInjection : public ::testing::TestWithParam<const FaultAction*> {};

} // namespace

TEST_P(FaultInjection, EveryStepFailingInTurn)
{
    const FaultAction& action = *GetParam();

    // The run without faults: it must succeed, and it tells the steps.
    std::vector<FileStep> steps;
    {
        ScopedWorkDir dir;
        WizardDriver world;
        action.prepare(world);
        StepFaults counter;
        {
            platform::ScopedFileFaults seam(counter);
            action.perform(world);
        }
        ASSERT_TRUE(errorsIn(world.dialogs.shown()).isEmpty())
            << action.name << ": " << world.dialogs.shown().join(" | ").toStdString();
        steps = counter.seen;
    }
    ASSERT_FALSE(steps.empty()) << action.name << " touches no file";

    Figures::Row& figures = Figures::get().row(action.name);
    figures.steps = int(steps.size());
    for (const FileStep step : steps)
        ++figures.kinds[step];

    // One run with the step of that index failing, and with the cleanup step of index
    // `cleanup` (one that undoes a half-done change after the failure) failing as well. The
    // steps that the run took.
    const auto failingRun = [&](std::size_t index, const FaultCase& faultCase,
                                std::optional<std::size_t> cleanup) {
        const FileStep kind = steps[index];
        ScopedWorkDir dir;
        WizardDriver world;
        action.prepare(world);
        world.dialogs.forgetSetUp();
        const FileSnapshot before = FileSnapshot::take();
        const int descriptors = openDescriptorCount();

        StepFaults faults;
        faults.failStep(int(index), faultCase.fault(kind));
        if (cleanup)
            faults.failStep(int(*cleanup));
        {
            platform::ScopedFileFaults seam(faults);
            action.perform(world);
        }

        EXPECT_GT(faults.seen.size(), index);
        EXPECT_TRUE(std::equal(steps.begin(), steps.begin() + long(index) + 1, faults.seen.begin()))
            << "the run took other steps before the failing one";

        const QStringList shown = world.dialogs.take();
        FailedStep failed{steps, int(index), before, shown};
        failed.cleanupFailed = cleanup.has_value();
        const bool unreported = action.unreported && action.unreported(failed);
        // The error of the failing step, not of a cleanup after it.
        const QString expected = QStringLiteral("error: ") + faultCase.message(kind);
        EXPECT_EQ(errorsIn(shown), unreported ? QStringList{} : QStringList{expected})
            << shown.join(" | ").toStdString();
        if (action.endsAtTheError && !unreported) {
            EXPECT_TRUE(!shown.isEmpty() && shown.back() == expected)
                << "the handler went on after the error: " << shown.join(" | ").toStdString();
            EXPECT_TRUE(std::all_of(faults.seen.begin() + long(index) + 1, faults.seen.end(),
                                    isCleanupStep))
                << "file steps other than a cleanup ran after the failing one";
        }
        EXPECT_EQ(openDescriptorCount(), descriptors) << "a file was left open";

        action.check(world, failed);

        if (action.retry) {
            // The failure left nothing behind that stops the user from trying again.
            action.retry(world);
            EXPECT_TRUE(errorsIn(world.dialogs.shown()).isEmpty())
                << "the retry failed: " << world.dialogs.shown().join(" | ").toStdString();
            EXPECT_EQ(openDescriptorCount(), descriptors);
        }
        return faults.seen;
    };

    for (std::size_t index = 0; index < steps.size(); ++index) {
        for (const FaultCase& faultCase : faultCases) {
            SCOPED_TRACE(action.name + ", step " + std::to_string(index) + " (" +
                         std::string(platform::fileStepName(steps[index])) + "), " +
                         faultCase.name);
            const std::vector<FileStep> seen = failingRun(index, faultCase, std::nullopt);
            ++figures.runs;
            if (HasFatalFailure())
                return;
            for (std::size_t cleanup = index + 1; cleanup < seen.size(); ++cleanup) {
                if (!isCleanupStep(seen[cleanup]))
                    continue;
                SCOPED_TRACE("and the " + std::string(platform::fileStepName(seen[cleanup])) +
                             " after it failing too");
                failingRun(index, faultCase, cleanup);
                ++figures.cleanupRuns;
                ++figures.cleanupKinds[seen[cleanup]];
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, FaultInjection, ::testing::ValuesIn(faultActions()),
                         [](const ::testing::TestParamInfo<const FaultAction*>& row) {
                             return row.param->testName;
                         });
