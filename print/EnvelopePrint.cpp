// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/EnvelopePrint.h"

#include <optional>

namespace print {

namespace {

std::vector<std::u16string> toLines(const QStringList& lines)
{
    std::vector<std::u16string> result;
    result.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        result.push_back(line.toStdU16String());
    return result;
}

// Measures on the printer with the font of each kind selected, switching only when the kind
// changes. One lives for one page, so every page selects its fonts afresh.
class PrinterFonts : public TextMeasurer {
public:
    PrinterFonts(platform::Printer& printer, const EnvelopeFormat& format)
        : printer_(printer)
        , format_(format)
    {
    }

    void select(TextFontKind kind)
    {
        if (selected_ == kind)
            return;
        printer_.selectFont(kind == TextFontKind::Return ? format_.ReturnFont
                                                         : format_.RecipientFont);
        selected_ = kind;
    }

    std::int32_t textHeight(TextFontKind font, std::u16string_view text) override
    {
        select(font);
        return printer_.textHeight(QString::fromUtf16(text.data(), qsizetype(text.size())));
    }

    std::int32_t textWidth(TextFontKind font, std::u16string_view text) override
    {
        select(font);
        return printer_.textWidth(QString::fromUtf16(text.data(), qsizetype(text.size())));
    }

private:
    platform::Printer& printer_;
    const EnvelopeFormat& format_;
    std::optional<TextFontKind> selected_;
};

platform::PaperOrientation paperOrientationFor(FeedOrientation feed)
{
    return pageOrientationFor(feed) == PageOrientation::Landscape
               ? platform::PaperOrientation::Landscape
               : platform::PaperOrientation::Portrait;
}

} // namespace

TPrinterMetrics EnvelopeDocument::measureAndOrient(platform::Printer& printer,
                                                   const EnvelopeFormat& format)
{
    TPrinterMetrics metrics;
    metrics.DpiX = printer.dpiX();
    metrics.DpiY = printer.dpiY();
    metrics.OffsetX = printer.offsetX();
    deriveValues(metrics, format.EnvWidth, format.EnvHeight, format.Orientation);
    printer.setOrientation(paperOrientationFor(format.Orientation));
    return metrics;
}

EnvelopeDocument::EnvelopeDocument(platform::Printer& printer, const EnvelopeFormat& format)
    : printer_(printer)
    , format_(format)
    , metrics_(measureAndOrient(printer, format))
    , document_(printer)
{
    metrics_.PageWidth = printer_.pageWidth();
    metrics_.PageHeight = printer_.pageHeight();
}

EnvelopeLayout EnvelopeDocument::printPage(const EnvelopeText& text)
{
    if (pages_ > 0)
        printer_.newPage();

    EnvelopeInput input;
    input.Metrics = metrics_;
    input.EnvWidth = format_.EnvWidth;
    input.EnvHeight = format_.EnvHeight;
    input.Orientation = format_.Orientation;
    input.Position = format_.Position;
    input.ReturnLines = toLines(text.ReturnLines);
    input.RecipientLines = toLines(text.RecipientLines);
    input.Instruction = text.Instruction.toStdU16String();

    PrinterFonts fonts(printer_, format_);
    EnvelopeLayout layout = layOutEnvelope(input, fonts);
    for (const TTextDraw& draw : layout.Draws) {
        fonts.select(draw.Font);
        printer_.drawText(draw.X, draw.Y, QString::fromStdU16String(draw.Text));
    }
    ++pages_;
    return layout;
}

void EnvelopeDocument::end()
{
    document_.end();
}

EnvelopeLayout printEnvelope(platform::Printer& printer, const EnvelopeJob& job)
{
    EnvelopeDocument document(printer, job);
    EnvelopeLayout layout = document.printPage(job);
    document.end();
    return layout;
}

} // namespace print
