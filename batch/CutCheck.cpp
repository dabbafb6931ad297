// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/CutCheck.h"

#include "batch/PrinterSetup.h"

#include <QPrinter>

namespace batch {

namespace {

using print::FeedOrientation;
using print::FeedPosition;

// Less than a hundredth of an inch cuts nothing that shows; the layout's halving of odd dot
// counts in two ways puts blocks a dot past the outline it derives.
int visible(int dots, int resolution)
{
    return dots * 100 >= resolution ? dots : 0;
}

Overrun overrunOf(const QRect& inner, const QRect& outer, int resolution)
{
    // Edges as a box's sides: x to x + width.
    return {
        visible(outer.x() - inner.x(), resolution),
        visible(outer.y() - inner.y(), resolution),
        visible((inner.x() + inner.width()) - (outer.x() + outer.width()), resolution),
        visible((inner.y() + inner.height()) - (outer.y() + outer.height()), resolution),
    };
}

QString blockName(BlockKind kind)
{
    switch (kind) {
    case BlockKind::ReturnAddress:
        return QStringLiteral("the return address");
    case BlockKind::Instruction:
        return QStringLiteral("the instruction line");
    case BlockKind::Recipient:
        return QStringLiteral("the recipient address");
    }
    return {};
}

QString inches(int dots, int resolution)
{
    return QString::number(double(dots) / resolution, 'f', 2) + QStringLiteral(" inch");
}

QString edgesOf(const Overrun& o, int resolution)
{
    const std::pair<int, const char*> edges[] = {
        {o.left, "left"}, {o.top, "top"}, {o.right, "right"}, {o.bottom, "bottom"}};
    QStringList parts;
    for (const auto& [dots, name] : edges)
        if (dots > 0)
            parts << QStringLiteral("%1 edge by %2")
                         .arg(QLatin1String(name), inches(dots, resolution));
    return parts.join(QStringLiteral(" and the "));
}

FeedOrientation otherFeed(FeedOrientation feed)
{
    return feed == FeedOrientation::Vertical ? FeedOrientation::Horizontal
                                             : FeedOrientation::Vertical;
}

QString optionValue(const QString& name)
{
    return name.toLower();
}

} // namespace

// Another way to print the same envelope, and its sheet once it has been set up.
struct CutCheck::Alternative {
    print::EnvelopeFormat format;
    TargetChoices target;
    QString description;
    bool failed = false; // the printer cannot be set up that way
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<PagePlanner> planner;
};

QList<Cut> findCuts(const PagePlan& plan)
{
    QList<Cut> cuts;
    const Overrun larger{0, 0, visible(plan.envelope.width() - plan.sheet.width(), plan.resolution),
                         visible(plan.envelope.height() - plan.sheet.height(), plan.resolution)};
    if (larger.any())
        cuts.append({Cut::Kind::EnvelopeLargerThanSheet, BlockKind::Recipient, larger});
    for (const TextBlock& block : plan.blocks) {
        if (const Overrun o = overrunOf(block.box, plan.envelope, plan.resolution); o.any())
            cuts.append({Cut::Kind::OffEnvelope, block.kind, o});
        if (const Overrun o = overrunOf(block.box, plan.printable, plan.resolution); o.any())
            cuts.append({Cut::Kind::OffPrintableArea, block.kind, o});
    }
    return cuts;
}

CutCheck::CutCheck(const JobChoices& job)
    : job_(job)
    , printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setUpPrinter(*printer_, job_.target, QString(), false);
    planner_ = std::make_unique<PagePlanner>(*printer_, job_.format);

    // The alternatives in the order they are suggested: the other feed orientation, the other
    // feed positions, both; then the envelope's own paper size with the feed as it is and
    // with the other orientation.
    const print::EnvelopeFormat& format = job_.format;
    const auto add = [this](FeedOrientation orientation, FeedPosition position,
                            const QString& paper) {
        auto alternative = std::make_unique<Alternative>();
        alternative->format = job_.format;
        alternative->format.Orientation = orientation;
        alternative->format.Position = position;
        alternative->target = job_.target;
        QStringList words, options;
        if (orientation != job_.format.Orientation) {
            words << feedName(orientation);
            options << QStringLiteral("--feed ") + optionValue(feedName(orientation));
        }
        if (position != job_.format.Position) {
            words << positionName(position);
            options << QStringLiteral("--position ") + optionValue(positionName(position));
        }
        QString text = QStringLiteral("choose ") + words.join(QStringLiteral(" and "));
        if (!paper.isEmpty()) {
            alternative->target.paper = paper;
            options.prepend(QStringLiteral("--paper ") + paper);
            text = QStringLiteral("the paper size ") + paper;
            if (!words.isEmpty())
                text += QStringLiteral(" fed ") + words.join(QStringLiteral(" and "));
        }
        alternative->description =
            text + QStringLiteral(" (") + options.join(QLatin1Char(' ')) + QLatin1Char(')');
        alternatives_.push_back(std::move(alternative));
    };
    const FeedPosition positions[] = {FeedPosition::Right, FeedPosition::Center,
                                      FeedPosition::Left};
    add(otherFeed(format.Orientation), format.Position, QString());
    for (FeedPosition position : positions)
        if (position != format.Position)
            add(format.Orientation, position, QString());
    for (FeedPosition position : positions)
        if (position != format.Position)
            add(otherFeed(format.Orientation), position, QString());
    const std::optional<QString> paper =
        envelopePaper(job_.target, format.EnvWidth, format.EnvHeight);
    if (paper && paper->compare(paperName(*printer_), Qt::CaseInsensitive) != 0) {
        add(format.Orientation, format.Position, *paper);
        add(otherFeed(format.Orientation), format.Position, *paper);
    }
}

CutCheck::~CutCheck() = default;

bool CutCheck::printsWhole(Alternative& alternative, const print::EnvelopeText& text)
{
    if (alternative.failed)
        return false;
    try {
        if (!alternative.planner) {
            alternative.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            setUpPrinter(*alternative.printer, alternative.target, QString(), false);
            alternative.planner =
                std::make_unique<PagePlanner>(*alternative.printer, alternative.format);
        }
        return findCuts(alternative.planner->plan(text)).isEmpty();
    } catch (const std::exception&) {
        alternative.failed = true;
        return false;
    }
}

QString CutCheck::fixesFor(const print::EnvelopeText& text, const QList<Cut>& cuts)
{
    // At most one change of the feed and one of the paper size.
    QStringList fixes;
    bool feedFound = false, paperFound = false;
    for (const auto& alternative : alternatives_) {
        const bool paper =
            !alternative->target.paper.isEmpty() && alternative->target.paper != job_.target.paper;
        if ((paper ? paperFound : feedFound) || !printsWhole(*alternative, text))
            continue;
        fixes << alternative->description;
        (paper ? paperFound : feedFound) = true;
    }
    if (!fixes.isEmpty())
        return fixes.join(QStringLiteral(", or "));
    const bool tooLarge = std::any_of(cuts.begin(), cuts.end(), [](const Cut& cut) {
        return cut.kind == Cut::Kind::EnvelopeLargerThanSheet;
    });
    return tooLarge ? QStringLiteral("choose a larger paper size with --paper NAME")
                    : QStringLiteral("no other feed choice or paper size prints it whole: "
                                     "choose a smaller font or shorter lines in postwain");
}

QString CutCheck::describe(const Cut& cut, const PagePlan& plan, const QString& recipient) const
{
    const QString who = cut.block == BlockKind::Recipient && !recipient.isEmpty()
                            ? QStringLiteral("%1: %2").arg(recipient, blockName(cut.block))
                            : blockName(cut.block);
    switch (cut.kind) {
    case Cut::Kind::EnvelopeLargerThanSheet: {
        const QString how = cut.overrun.right > 0 && cut.overrun.bottom > 0
                                ? QStringLiteral("wider and taller")
                            : cut.overrun.right > 0 ? QStringLiteral("wider")
                                                    : QStringLiteral("taller");
        return QStringLiteral("%1 fed %2 is %3 than %4")
            .arg(job_.envelopeName, feedName(plan.orientation), how, plan.paper);
    }
    case Cut::Kind::OffEnvelope:
        return QStringLiteral("%1 runs past the envelope's %2")
            .arg(who, edgesOf(cut.overrun, plan.resolution));
    case Cut::Kind::OffPrintableArea:
        return QStringLiteral("%1 runs past the printable area of %2 at its %3")
            .arg(who, plan.paper, edgesOf(cut.overrun, plan.resolution));
    }
    return {};
}

QStringList CutCheck::check(const print::EnvelopeText& text, const QString& recipient)
{
    last_ = planner_->plan(text);
    const QList<Cut> cuts = findCuts(last_);
    QStringList problems;
    for (const Cut& cut : cuts) {
        const QString problem = describe(cut, last_, recipient);
        if (!reported_.contains(problem))
            problems << problem;
    }
    if (problems.isEmpty())
        return {};
    foundAny_ = true;
    const QString fixes = fixesFor(text, cuts);
    QStringList messages;
    for (const QString& problem : problems) {
        reported_.insert(problem);
        messages << problem + QStringLiteral(": ") + fixes;
    }
    return messages;
}

} // namespace batch
