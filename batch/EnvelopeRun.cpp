// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/EnvelopeRun.h"

#include "batch/EnvelopeSources.h"

namespace batch {

EnvelopeRun::EnvelopeRun(const QCommandLineParser& options)
    : job_(resolveJob(options, loadSettings()))
    , recipients_(recipientRanges(job_))
    , returnLines_(returnLines(job_))
{
}

void EnvelopeRun::forEachEnvelope(
    const std::function<void(const print::EnvelopeText&, const QString& recipient)>& each) const
{
    print::EnvelopeText text;
    text.ReturnLines = returnLines_;
    text.Instruction = job_.instruction;
    for (const IndexRange& range : recipients_) {
        for (std::int64_t index = range.first; index <= range.last; ++index) {
            text.RecipientLines = recipientLines(index);
            const QString name = text.RecipientLines.isEmpty()
                                     ? QString()
                                     : QStringLiteral(", ") + text.RecipientLines.first();
            each(text, QStringLiteral("record #%1%2").arg(index + 1).arg(name));
        }
    }
}

bool EnvelopeRun::checkAll(Console& console, PagePlan* first) const
{
    CutCheck check(job_);
    bool isFirst = true;
    forEachEnvelope([&](const print::EnvelopeText& text, const QString& recipient) {
        for (const QString& problem : check.check(text, recipient))
            console.message(problem);
        if (isFirst && first)
            *first = check.lastPlan();
        isFirst = false;
    });
    return !check.foundAny();
}

} // namespace batch
