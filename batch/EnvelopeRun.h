// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/Console.h"
#include "batch/CutCheck.h"
#include "batch/JobOptions.h"
#include "batch/RecordSelection.h"

#include <QCommandLineParser>

#include <functional>
#include <vector>

namespace batch {

// What both verbs start from: the job and its envelopes' texts, read from the settings and
// the books of the working directory.
class EnvelopeRun {
public:
    explicit EnvelopeRun(const QCommandLineParser& options);

    const JobChoices& job() const { return job_; }
    JobChoices& job() { return job_; }
    std::int64_t envelopeCount() const { return recordCount(recipients_); }

    // Calls `each` with the text of every chosen envelope and the recipient's name for
    // messages ("record #3, Jane Doe"), reading one record at a time.
    void forEachEnvelope(const std::function<void(const print::EnvelopeText&,
                                                  const QString& recipient)>& each) const;

    // Checks every envelope and reports what would be cut on the console; true when all of
    // them print whole. `first` receives the plan of the first envelope.
    bool checkAll(Console& console, PagePlan* first = nullptr) const;

private:
    JobChoices job_;
    std::vector<IndexRange> recipients_;
    QStringList returnLines_;
};

} // namespace batch
