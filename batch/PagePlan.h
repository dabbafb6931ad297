// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/MeasuringPrinter.h"
#include "print/EnvelopePrint.h"

#include <QList>
#include <QRect>
#include <QString>

class QPrinter;

namespace batch {

enum class BlockKind { ReturnAddress, Instruction, Recipient };

// One of the three text blocks, as the box around all that it draws.
struct TextBlock {
    BlockKind kind;
    QRect box;
};

// Where everything of one envelope page lies, in printer dots from the printable area's top
// left corner, exactly as the print lays it out.
struct PagePlan {
    int resolution = 0; // dots per inch
    QString paper;      // the paper size's name: "A4"
    print::FeedOrientation orientation = print::FeedOrientation::Vertical;
    QRect sheet;     // the paper, in the page orientation of the feed
    QRect printable; // from (0, 0)
    QRect envelope;  // see envelopeOutline
    QList<DrawnText> texts;
    QList<TextBlock> blocks; // the blocks that draw anything
};

// Lays envelopes out on the sheet of a printer set up for them, drawing nothing: the same
// layout and the same measurements as the print. It sets the printer's page orientation.
class PagePlanner {
public:
    PagePlanner(QPrinter& printer, const print::EnvelopeFormat& format);
    PagePlan plan(const print::EnvelopeText& text);

private:
    MeasuringPrinter printer_;
    print::EnvelopeDocument document_;
    PagePlan sheet_;
};

} // namespace batch
