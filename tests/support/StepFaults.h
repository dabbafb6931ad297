// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/FileFaults.h"

#include <map>
#include <optional>
#include <vector>

// A fault seam for tests. It records every file step it sees and fails the ones it is told
// to: by their numbers among all the steps, or by kind and occurrence.
class StepFaults : public platform::FileFaults {
public:
    // The fault that a step of this kind gets when no other is asked for: a short
    // transfer for reads and writes, an I/O error for the others.
    static platform::Fault defaultFault(platform::FileStep step);

    // Each call adds a step to fail.
    void failStep(int index, std::optional<platform::Fault> fault = std::nullopt);
    void failOccurrence(platform::FileStep step, int occurrence,
                        std::optional<platform::Fault> fault = std::nullopt);

    std::optional<platform::Fault> before(platform::FileStep step) override;

    std::vector<platform::FileStep> seen;

private:
    std::map<int, std::optional<platform::Fault>> failIndexes_;
    std::optional<platform::FileStep> failKind_;
    int failOccurrence_ = -1;
    std::optional<platform::Fault> kindFault_;
};
