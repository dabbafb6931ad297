// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/PreviewRenderer.h"

#include "batch/BatchError.h"
#include "platform/qt/QtPrinter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace batch {

namespace {

const QColor outsideColor(200, 200, 200);
const QColor sheetEdgeColor(90, 90, 90);
const QColor printableColor(120, 120, 120);
const QColor envelopeColor(30, 90, 200);
const QColor envelopeFill(30, 90, 200, 24);
const QColor cutColor(220, 30, 30);

[[noreturn]] void cannotWrite(const QString& path, const QString& why)
{
    failWith(QStringLiteral("cannot write the file \"%1\": %2: choose a folder you may write "
                            "to")
                 .arg(path, why));
}

} // namespace

PreviewRenderer::PreviewRenderer(const PagePlan& plan, const QList<Cut>& cuts)
    : plan_(plan)
{
    for (const Cut& cut : cuts)
        if (cut.kind != Cut::Kind::EnvelopeLargerThanSheet)
            cutBlocks_ << cut.block;
    QRect extent = plan.sheet.united(plan.envelope);
    for (const TextBlock& block : plan.blocks)
        extent = extent.united(block.box);
    const int border = plan.resolution / 4;
    canvas_ = extent.adjusted(-border, -border, border, border);
}

void PreviewRenderer::paint(QPainter& painter) const
{
    const int dots = std::max(1, plan_.resolution / 96); // about one pixel at 96 dpi
    painter.save();
    painter.translate(-canvas_.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(canvas_, outsideColor);
    painter.fillRect(plan_.sheet, Qt::white);
    painter.setPen(QPen(sheetEdgeColor, dots));
    painter.drawRect(plan_.sheet);

    QPen dashed(printableColor, dots, Qt::DashLine);
    painter.setPen(dashed);
    painter.drawRect(plan_.printable);

    painter.fillRect(plan_.envelope, envelopeFill);
    painter.setPen(QPen(envelopeColor, 2 * dots));
    painter.drawRect(plan_.envelope);

    for (const DrawnText& text : plan_.texts) {
        const QFont font = platform::printerFont(text.font, plan_.resolution);
        painter.setFont(font);
        painter.setPen(platform::printerColor(text.font));
        painter.drawText(text.x, text.y + QFontMetrics(font).ascent(), text.text);
    }

    painter.setPen(QPen(cutColor, 2 * dots));
    painter.setBrush(Qt::NoBrush);
    for (const TextBlock& block : plan_.blocks)
        if (cutBlocks_.contains(block.kind))
            painter.drawRect(block.box.adjusted(-dots, -dots, dots, dots));
    painter.restore();
}

void PreviewRenderer::writePng(const QString& path, int dpi) const
{
    const double scale = double(dpi) / plan_.resolution;
    const QSize size(std::max(1, int(std::lround(canvas_.width() * scale))),
                     std::max(1, int(std::lround(canvas_.height() * scale))));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        failWith(QStringLiteral("the picture of %1 x %2 pixels is too large: choose a lower "
                                "--dpi")
                     .arg(size.width())
                     .arg(size.height()));
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(scale, scale);
        paint(painter);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    if (!image.save(&file, "PNG") || !file.commit())
        cannotWrite(path, file.errorString());
}

void PreviewRenderer::writePdf(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(path, file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(plan_.resolution);
        const QSizeF points(canvas_.width() * 72.0 / plan_.resolution,
                            canvas_.height() * 72.0 / plan_.resolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            cannotWrite(path, file.errorString());
        paint(painter);
        painter.end();
    }
    if (!file.commit())
        cannotWrite(path, file.errorString());
}

} // namespace batch
