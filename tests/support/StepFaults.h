// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/FileFaults.h"

#include <optional>
#include <vector>

// A fault seam for tests. It records every file step it sees and fails the one it is told
// to: by its number among all the steps, or by its kind and occurrence.
class StepFaults : public platform::FileFaults {
public:
    // The fault that a step of this kind gets when no other is asked for: a short
    // transfer for reads and writes, an I/O error for the others.
    static platform::Fault defaultFault(platform::FileStep step);

    void failStep(int index, std::optional<platform::Fault> fault = std::nullopt);
    void failOccurrence(platform::FileStep step, int occurrence,
                        std::optional<platform::Fault> fault = std::nullopt);

    std::optional<platform::Fault> before(platform::FileStep step) override;

    std::vector<platform::FileStep> seen;

private:
    int failIndex_ = -1;
    std::optional<platform::FileStep> failKind_;
    int failOccurrence_ = -1;
    std::optional<platform::Fault> fault_;
};
