// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtPrinter.h"

#include "platform/core/Errors.h"
#include "platform/qt/CupsJob.h"
#include "platform/qt/PrintFile.h"

#include <QFile>
#include <QFontMetrics>
#include <QPrinter>

#include <cstdint>

namespace platform {

namespace {

constexpr int defaultPointSize = 10;

[[noreturn]] void fail(const QString& message)
{
    throw EPrinterError(message.toStdString());
}

// size x dpi / 72 to the nearest integer, halves away from zero.
int pointsToDots(int points, int dpi)
{
    const std::int64_t product = std::int64_t(points) * dpi;
    return int((product + 36) / 72);
}

} // namespace

QFont printerFont(const TextFont& font, int dpiY)
{
    QFont result(font.name);
    const int points = font.size >= 1 ? font.size : defaultPointSize;
    result.setPixelSize(qMax(1, pointsToDots(points, dpiY)));
    applyFontStyle(result, font.style);
    return result;
}

QColor printerColor(const TextFont& font)
{
    return colorFromValue(font.color);
}

QtPrinter::QtPrinter(QPrinter& printer, QStringList ownFiles)
    : printer_(printer)
    , ownFiles_(std::move(ownFiles))
{
}

QtPrinter::~QtPrinter()
{
    if (painter_.isActive())
        abortDocument();
}

void QtPrinter::requireValid() const
{
    if (!printer_.isValid())
        fail(QStringLiteral("The printer \"%1\" is not available").arg(printer_.printerName()));
}

void QtPrinter::requireOpen() const
{
    if (!painter_.isActive())
        fail(QStringLiteral("The printer has no document open"));
}

int QtPrinter::dpiX()
{
    requireValid();
    return printer_.logicalDpiX();
}

int QtPrinter::dpiY()
{
    requireValid();
    return printer_.logicalDpiY();
}

int QtPrinter::offsetX()
{
    requireValid();
    return printer_.pageLayout().paintRectPixels(printer_.resolution()).left();
}

void QtPrinter::setOrientation(PaperOrientation orientation)
{
    requireValid();
    if (painter_.isActive())
        fail(QStringLiteral("A document is already being printed"));
    const auto wanted =
        orientation == PaperOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    if (!printer_.setPageOrientation(wanted) || printer_.pageLayout().orientation() != wanted)
        fail(QStringLiteral("The printer cannot change its page orientation"));
}

void QtPrinter::beginDocument()
{
    requireValid();
    if (painter_.isActive())
        fail(QStringLiteral("A document is already being printed"));
    const QString file = printer_.outputFileName();
    if (!file.isEmpty()) {
        if (const std::optional<QString> refusal = printFileRefusal(file, ownFiles_))
            fail(*refusal);
    }
    printer_.setDocName(QString());
    if (!painter_.begin(&printer_)) {
        if (!file.isEmpty())
            fail(QStringLiteral("Cannot write the file \"%1\"").arg(file));
        fail(QStringLiteral("The printer \"%1\" cannot begin a document")
                 .arg(printer_.printerName()));
    }
}

bool QtPrinter::documentOpen() const
{
    return painter_.isActive();
}

int QtPrinter::pageWidth()
{
    requireOpen();
    return printer_.width();
}

int QtPrinter::pageHeight()
{
    requireOpen();
    return printer_.height();
}

void QtPrinter::selectFont(const TextFont& font)
{
    requireOpen();
    painter_.setFont(printerFont(font, printer_.logicalDpiY()));
    painter_.setPen(printerColor(font));
}

int QtPrinter::textHeight(const QString& /*text*/)
{
    requireOpen();
    return painter_.fontMetrics().height();
}

int QtPrinter::textWidth(const QString& text)
{
    requireOpen();
    return painter_.fontMetrics().horizontalAdvance(text);
}

void QtPrinter::drawText(int x, int y, const QString& text)
{
    requireOpen();
    painter_.drawText(x, y + painter_.fontMetrics().ascent(), text);
}

void QtPrinter::newPage()
{
    requireOpen();
    if (!printer_.newPage())
        fail(QStringLiteral("The printer cannot begin a new page"));
}

void QtPrinter::endDocument()
{
    requireOpen();
    if (!painter_.end() || printer_.printerState() == QPrinter::Error)
        fail(QStringLiteral("The printer could not finish the document"));
    const QString file = printer_.outputFileName();
    if (!file.isEmpty()) {
        // Qt's PDF engine reports no failed write, on a full disk for one: the file tells.
        if (!isWholePdfFile(file)) {
            QFile::remove(file);
            fail(QStringLiteral("Cannot write the file \"%1\"").arg(file));
        }
        return;
    }
    if (const std::optional<QString> error = cupsJobError(printer_.printerName()))
        fail(*error);
}

void QtPrinter::abortDocument()
{
    if (!painter_.isActive())
        return;
    // Qt's PDF and CUPS engines cannot take a begun document back: ending it then still
    // hands the page over. A file written for the aborted document is removed.
    const bool aborted = printer_.abort();
    painter_.end();
    const QString file = printer_.outputFileName();
    if (!aborted && !file.isEmpty())
        QFile::remove(file);
}

} // namespace platform
