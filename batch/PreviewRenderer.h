// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/CutCheck.h"
#include "batch/PagePlan.h"

#include <QList>
#include <QString>

class QPainter;

namespace batch {

// Draws a page plan as a picture of the sheet: the paper in white on grey, its printable area
// dashed, the envelope's outline in blue, the three text blocks in their fonts and colours as
// they will print, and a red frame around every block that would be cut.
class PreviewRenderer {
public:
    PreviewRenderer(const PagePlan& plan, const QList<Cut>& cuts);

    // The picture's extent in printer dots: the sheet, the envelope and the texts, with a
    // border around them.
    QRect canvas() const { return canvas_; }
    // Paints the picture with `painter` mapped so that one unit is one printer dot and the
    // canvas's top left corner is at (0, 0).
    void paint(QPainter& painter) const;

    // Writes the picture as a PNG file at `dpi` pixels per inch, or as a PDF file at the
    // sheet's own size; a file that cannot be written raises a failure.
    void writePng(const QString& path, int dpi) const;
    void writePdf(const QString& path) const;

private:
    const PagePlan& plan_;
    QList<BlockKind> cutBlocks_;
    QRect canvas_;
};

} // namespace batch
