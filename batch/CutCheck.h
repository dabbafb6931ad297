// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/JobOptions.h"
#include "batch/PagePlan.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPrinter;

namespace batch {

// How far something reaches past each edge of an area, in dots; 0 where it stays inside.
struct Overrun {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
};

// One thing that would not print whole.
struct Cut {
    enum class Kind {
        EnvelopeLargerThanSheet, // the overrun's right and bottom say by how much
        OffEnvelope,
        OffPrintableArea,
    };
    Kind kind;
    BlockKind block; // for the two kinds about a block
    Overrun overrun;
};

// What on the page would be cut: an envelope larger than the sheet in the page orientation
// of its feed, and every block that reaches past the envelope or the printable area, each by
// a hundredth of an inch or more.
QList<Cut> findCuts(const PagePlan& plan);

// Checks the envelopes of a job before they print and says, for each thing that would be
// cut, what it is and the fix to try: another feed choice or a paper size with which the
// envelope prints whole, found by laying it out again that way.
class CutCheck {
public:
    explicit CutCheck(const JobChoices& job);
    ~CutCheck();

    // The problems of one envelope not yet reported for an earlier one. `recipient` names
    // the recipient ("record #3") in the messages about the recipient block.
    QStringList check(const print::EnvelopeText& text, const QString& recipient);
    // The plan of the envelope checked last.
    const PagePlan& lastPlan() const { return last_; }
    bool foundAny() const { return foundAny_; }

private:
    struct Alternative;

    QString describe(const Cut& cut, const PagePlan& plan, const QString& recipient) const;
    QString fixesFor(const print::EnvelopeText& text, const QList<Cut>& cuts);
    bool printsWhole(Alternative& alternative, const print::EnvelopeText& text);

    const JobChoices job_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PagePlanner> planner_;
    std::vector<std::unique_ptr<Alternative>> alternatives_;
    QSet<QString> reported_;
    PagePlan last_;
    bool foundAny_ = false;
};

} // namespace batch
