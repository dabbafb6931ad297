// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/PagePlan.h"

#include "batch/EnvelopeOutline.h"
#include "batch/PrinterSetup.h"

#include <QPrinter>

namespace batch {

namespace {

QRect toRect(const TDotRect& r)
{
    return QRect(r.X, r.Y, r.Width, r.Height);
}

void addTo(QList<TextBlock>& blocks, BlockKind kind, const QRect& box)
{
    for (TextBlock& block : blocks) {
        if (block.kind == kind) {
            block.box = block.box.united(box);
            return;
        }
    }
    blocks.append({kind, box});
}

} // namespace

PagePlanner::PagePlanner(QPrinter& printer, const print::EnvelopeFormat& format)
    : printer_(printer)
    , document_(printer_, format)
{
    const int resolution = printer.resolution();
    const QRect paint = printer.pageLayout().paintRectPixels(resolution);
    const QRect full = printer.pageLayout().fullRectPixels(resolution);
    const print::TPrinterMetrics& metrics = document_.metrics();
    sheet_.resolution = resolution;
    sheet_.paper = paperName(printer);
    sheet_.orientation = format.Orientation;
    sheet_.sheet = full.translated(-paint.topLeft());
    sheet_.printable = QRect(0, 0, metrics.PageWidth, metrics.PageHeight);
    sheet_.envelope = toRect(envelopeOutline(metrics, format.EnvWidth, format.EnvHeight,
                                             format.Orientation, format.Position));
}

PagePlan PagePlanner::plan(const print::EnvelopeText& text)
{
    PagePlan plan = sheet_;
    const print::EnvelopeLayout layout = document_.printPage(text);
    plan.texts = printer_.takeDrawn();

    // The layout draws the return lines, then the instruction line in the same font, then the
    // recipient lines.
    qsizetype lastReturn = -1;
    for (qsizetype i = 0; i < qsizetype(layout.Draws.size()); ++i)
        if (layout.Draws[std::size_t(i)].Font == print::TextFontKind::Return)
            lastReturn = i;
    for (qsizetype i = 0; i < plan.texts.size(); ++i) {
        const DrawnText& drawn = plan.texts[i];
        if (drawn.text.isEmpty())
            continue;
        const BlockKind kind = i == lastReturn ? BlockKind::Instruction
                               : layout.Draws[std::size_t(i)].Font == print::TextFontKind::Return
                                   ? BlockKind::ReturnAddress
                                   : BlockKind::Recipient;
        addTo(plan.blocks, kind, QRect(drawn.x, drawn.y, drawn.width, drawn.height));
    }
    return plan;
}

} // namespace batch
