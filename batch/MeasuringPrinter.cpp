// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/MeasuringPrinter.h"

#include "platform/core/Errors.h"
#include "platform/qt/QtPrinter.h"

#include <QFontMetrics>
#include <QPrinter>

namespace batch {

MeasuringPrinter::MeasuringPrinter(QPrinter& printer)
    : printer_(printer)
{
}

int MeasuringPrinter::dpiX()
{
    return printer_.logicalDpiX();
}

int MeasuringPrinter::dpiY()
{
    return printer_.logicalDpiY();
}

int MeasuringPrinter::offsetX()
{
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).left();
}

void MeasuringPrinter::setOrientation(platform::PaperOrientation orientation)
{
    const auto wanted = orientation == platform::PaperOrientation::Landscape
                            ? QPageLayout::Landscape
                            : QPageLayout::Portrait;
    if (!printer_.setPageOrientation(wanted) || printer_.pageLayout().orientation() != wanted)
        throw platform::EPrinterError("The printer cannot change its page orientation");
}

void MeasuringPrinter::beginDocument()
{
    open_ = true;
}

int MeasuringPrinter::pageWidth()
{
    return printer_.width();
}

int MeasuringPrinter::pageHeight()
{
    return printer_.height();
}

void MeasuringPrinter::selectFont(const platform::TextFont& font)
{
    selected_ = font;
    font_ = platform::printerFont(font, printer_.logicalDpiY());
}

int MeasuringPrinter::textHeight(const QString& /*text*/)
{
    return QFontMetrics(font_, &printer_).height();
}

int MeasuringPrinter::textWidth(const QString& text)
{
    return QFontMetrics(font_, &printer_).horizontalAdvance(text);
}

void MeasuringPrinter::drawText(int x, int y, const QString& text)
{
    const QFontMetrics metrics(font_, &printer_);
    drawn_.append({x, y, metrics.horizontalAdvance(text), metrics.height(), text, selected_});
}

void MeasuringPrinter::newPage() {}

void MeasuringPrinter::endDocument()
{
    open_ = false;
}

void MeasuringPrinter::abortDocument()
{
    open_ = false;
}

QList<DrawnText> MeasuringPrinter::takeDrawn()
{
    return std::exchange(drawn_, {});
}

} // namespace batch
