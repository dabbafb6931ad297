// SPDX-License-Identifier: GPL-3.0-or-later
// Every user action that touches a file, run once for each file step it performs with that one
// step failing. The steps are learnt from a run without faults, so a step that an action
// gains later is covered here without a new test.
#include "tests/reliability/FaultActions.h"

#include "platform/core/Errors.h"
#include "tests/support/StepFaults.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <iostream>
#include <map>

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
                      << " failing runs\n";
            runs += row.runs;
        }
        if (Figures::get().rows.empty())
            return;
        // Every kind of step the record-file layer has, with how often it was made to fail.
        std::cout << "fault injection: failing runs by step:";
        for (const FileStep kind : platform::allFileSteps) {
            int failed = 0;
            for (const auto& [name, row] : Figures::get().rows)
                failed +=
                    (row.kinds.count(kind) ? row.kinds.at(kind) : 0) * int(std::size(faultCases));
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
        ActionWorld world;
        action.prepare(world);
        StepFaults counter;
        {
            platform::ScopedFileFaults seam(counter);
            action.perform(world);
        }
        ASSERT_TRUE(errorsIn(world.dialogs.shown).isEmpty())
            << action.name << ": " << world.dialogs.shown.join(" | ").toStdString();
        steps = counter.seen;
    }
    ASSERT_FALSE(steps.empty()) << action.name << " touches no file";

    Figures::Row& figures = Figures::get().row(action.name);
    figures.steps = int(steps.size());
    for (const FileStep step : steps)
        ++figures.kinds[step];

    for (std::size_t index = 0; index < steps.size(); ++index) {
        for (const FaultCase& faultCase : faultCases) {
            const FileStep kind = steps[index];
            const std::string where = action.name + ", step " + std::to_string(index) + " (" +
                                      std::string(platform::fileStepName(kind)) + "), " +
                                      faultCase.name;
            SCOPED_TRACE(where);
            ActionWorld world;
            action.prepare(world);
            world.dialogs.take();
            const FileSnapshot before = FileSnapshot::take();
            const int descriptors = openDescriptorCount();

            StepFaults faults;
            faults.failStep(int(index), faultCase.fault(kind));
            {
                platform::ScopedFileFaults seam(faults);
                action.perform(world);
            }
            ++figures.runs;

            ASSERT_GT(faults.seen.size(), index);
            EXPECT_TRUE(std::equal(steps.begin(), steps.begin() + index + 1, faults.seen.begin()))
                << "the run took other steps before the failing one";

            const QStringList shown = world.dialogs.take();
            const FailedStep failed{steps, int(index), before, shown};
            const bool unreported = action.unreported && action.unreported(failed);
            const QString expected = QStringLiteral("error: ") + faultCase.message(kind);
            EXPECT_EQ(errorsIn(shown), unreported ? QStringList{} : QStringList{expected})
                << shown.join(" | ").toStdString();
            if (action.endsAtTheError && !unreported) {
                EXPECT_TRUE(!shown.isEmpty() && shown.back() == expected)
                    << "the handler went on after the error: " << shown.join(" | ").toStdString();
                EXPECT_EQ(faults.seen.size(), index + 1) << "file steps ran after the failing one";
            }
            EXPECT_EQ(openDescriptorCount(), descriptors) << "a file was left open";

            action.check(world, failed);

            if (action.retry) {
                // The failure left nothing behind that stops the user from trying again.
                action.retry(world);
                EXPECT_TRUE(errorsIn(world.dialogs.shown).isEmpty())
                    << "the retry failed: " << world.dialogs.shown.join(" | ").toStdString();
                EXPECT_EQ(openDescriptorCount(), descriptors);
            }
            if (HasFatalFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, FaultInjection, ::testing::ValuesIn(faultActions()),
                         [](const ::testing::TestParamInfo<const FaultAction*>& info) {
                             return info.param->testName;
                         });
