// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/StepFaults.h"

#include <algorithm>
#include <cerrno>

using platform::Fault;
using platform::FileStep;

Fault StepFaults::defaultFault(FileStep step)
{
    if (step == FileStep::Read || step == FileStep::Write)
        return Fault{0, true};
    return Fault{EIO, false};
}

void StepFaults::failStep(int index, std::optional<Fault> fault)
{
    failIndexes_[index] = fault;
}

void StepFaults::failOccurrence(FileStep step, int occurrence, std::optional<Fault> fault)
{
    failKind_ = step;
    failOccurrence_ = occurrence;
    kindFault_ = fault;
}

std::optional<Fault> StepFaults::before(FileStep step)
{
    const int index = int(seen.size());
    const int occurrence = int(std::count(seen.begin(), seen.end(), step));
    seen.push_back(step);
    if (const auto it = failIndexes_.find(index); it != failIndexes_.end())
        return it->second.value_or(defaultFault(step));
    if (failKind_ == step && occurrence == failOccurrence_)
        return kindFault_.value_or(defaultFault(step));
    return std::nullopt;
}
