// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/PrinterSetup.h"

#include "batch/BatchError.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace batch {

namespace {

// Qt's PDF writer at QPrinter::HighResolution.
constexpr int pdfResolution = 1200;
constexpr double pdfMarginPoints = 10;

bool hasPrinter(const TargetChoices& target)
{
    return !target.printer.isEmpty() || !QPrinterInfo::defaultPrinterName().isEmpty();
}

QString printerNameOf(const TargetChoices& target)
{
    return target.printer.isEmpty() ? QPrinterInfo::defaultPrinterName() : target.printer;
}

// The paper sizes of the target: those of its printer, or every standard size for a PDF
// file.
QList<QPageSize> paperSizesOf(const TargetChoices& target)
{
    if (hasPrinter(target))
        return QPrinterInfo::printerInfo(printerNameOf(target)).supportedPageSizes();
    QList<QPageSize> sizes;
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id)
        if (id != int(QPageSize::Custom))
            sizes << QPageSize(QPageSize::PageSizeId(id));
    return sizes;
}

std::optional<QPageSize> paperNamed(const QList<QPageSize>& sizes, const QString& name)
{
    for (const QPageSize& size : sizes)
        if (size.key().compare(name, Qt::CaseInsensitive) == 0 ||
            size.name().compare(name, Qt::CaseInsensitive) == 0)
            return size;
    return std::nullopt;
}

QPageSize defaultPdfPaper()
{
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

} // namespace

void setUpPrinter(QPrinter& printer, const TargetChoices& target, const QString& pdfFile,
                  bool needPrinter)
{
    const bool onPrinter = hasPrinter(target);
    if (onPrinter) {
        const QString name = printerNameOf(target);
        if (QPrinterInfo::printerInfo(name).isNull()) {
            QStringList names = QPrinterInfo::availablePrinterNames();
            names.sort();
            failWith(names.isEmpty()
                         ? QStringLiteral("there is no printer \"%1\", nor any other: add it to "
                                          "CUPS, or write a PDF file with --pdf FILE")
                               .arg(name)
                         : QStringLiteral("there is no printer \"%1\": choose one of %2 with "
                                          "--printer QUEUE")
                               .arg(name, names.join(QStringLiteral(", "))));
        }
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
        if (!printer.isValid())
            failWith(QStringLiteral("the printer \"%1\" is not available: check it with lpstat "
                                    "-p %1")
                         .arg(name));
    } else {
        if (needPrinter && pdfFile.isEmpty())
            failWith(QStringLiteral("there is no default printer: name a CUPS queue with "
                                    "--printer QUEUE (lpstat -e lists them), or write a PDF "
                                    "file with --pdf FILE"));
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(pdfResolution);
        printer.setPageLayout(QPageLayout(
            defaultPdfPaper(), QPageLayout::Portrait,
            QMarginsF(pdfMarginPoints, pdfMarginPoints, pdfMarginPoints, pdfMarginPoints),
            QPageLayout::Point));
    }

    if (!target.paper.isEmpty()) {
        const QList<QPageSize> sizes = paperSizesOf(target);
        const std::optional<QPageSize> paper = paperNamed(sizes, target.paper);
        if (!paper) {
            if (!onPrinter)
                failWith(QStringLiteral("--paper \"%1\": no paper size is called so: give a "
                                        "standard size such as A4, Letter, Env10 or "
                                        "EnvMonarch")
                             .arg(target.paper));
            QStringList keys;
            for (const QPageSize& size : sizes)
                keys << size.key();
            failWith(QStringLiteral("the printer \"%1\" knows no paper size \"%2\": choose one "
                                    "of %3")
                         .arg(printerNameOf(target), target.paper, keys.join(", ")));
        }
        if (!printer.setPageSize(*paper))
            failWith(QStringLiteral("the printer \"%1\" cannot take the paper size %2")
                         .arg(printerNameOf(target), paper->key()));
    }

    if (!pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    }
    printer.setCopyCount(target.copies);
}

QString paperName(const QPrinter& printer)
{
    return printer.pageLayout().pageSize().key();
}

std::optional<QString> envelopePaper(const TargetChoices& target, long double width,
                                     long double height)
{
    // Paper sizes are named upright: the envelope's short side across.
    const double shortSide = double(std::min(width, height)) * 72;
    const double longSide = double(std::max(width, height)) * 72;
    constexpr double toleranceInPoints = 2;
    for (const QPageSize& size : paperSizesOf(target)) {
        const QSizeF points = size.size(QPageSize::Point);
        const double across = std::min(points.width(), points.height());
        const double along = std::max(points.width(), points.height());
        if (std::abs(across - shortSide) <= toleranceInPoints &&
            std::abs(along - longSide) <= toleranceInPoints)
            return size.key();
    }
    return std::nullopt;
}

} // namespace batch
