// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/EnvelopePrint.h"

#include <optional>

using envelope::TextFontKind;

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
// changes.
class PrinterFonts : public envelope::TextMeasurer {
public:
    PrinterFonts(platform::Printer& printer, const EnvelopeJob& job)
        : printer_(printer)
        , job_(job)
    {
    }

    void select(TextFontKind kind)
    {
        if (selected_ == kind)
            return;
        printer_.selectFont(kind == TextFontKind::Return ? job_.ReturnFont : job_.RecipientFont);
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
    const EnvelopeJob& job_;
    std::optional<TextFontKind> selected_;
};

} // namespace

envelope::EnvelopeLayout printEnvelope(platform::Printer& printer, const EnvelopeJob& job)
{
    envelope::EnvelopeInput input;
    input.Metrics.DpiX = printer.dpiX();
    input.Metrics.DpiY = printer.dpiY();
    input.Metrics.OffsetX = printer.offsetX();
    input.EnvWidth = job.EnvWidth;
    input.EnvHeight = job.EnvHeight;
    input.Orientation = job.Orientation;
    input.Position = job.Position;
    input.ReturnLines = toLines(job.ReturnLines);
    input.RecipientLines = toLines(job.RecipientLines);
    input.Instruction = job.Instruction.toStdU16String();

    // Qt's printers cannot take a begun document back, so the one step of the layout that
    // can fail, a size too large for the printer's dots, is tried before the document begins.
    envelope::deriveValues(input.Metrics, input.EnvWidth, input.EnvHeight, input.Orientation);

    printer.setOrientation(envelope::pageOrientationFor(job.Orientation) ==
                                   envelope::PageOrientation::Landscape
                               ? platform::PaperOrientation::Landscape
                               : platform::PaperOrientation::Portrait);
    platform::PrintDocument document(printer);
    input.Metrics.PageWidth = printer.pageWidth();
    input.Metrics.PageHeight = printer.pageHeight();

    PrinterFonts fonts(printer, job);
    envelope::EnvelopeLayout layout = envelope::layOutEnvelope(input, fonts);
    for (const envelope::TTextDraw& draw : layout.Draws) {
        fonts.select(draw.Font);
        printer.drawText(draw.X, draw.Y, QString::fromStdU16String(draw.Text));
    }
    document.end();
    return layout;
}
