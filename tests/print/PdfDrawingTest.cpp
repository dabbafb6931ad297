// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Errors.h"
#include "platform/qt/QtPrinter.h"
#include "print/EnvelopePrint.h"
#include "tests/print/PdfTools.h"
#include "tests/support/RowNames.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFontMetrics>
#include <QPrinter>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using print::FeedOrientation;
using print::FeedPosition;
using print::TextFontKind;

constexpr std::uint8_t bold = 1, italic = 2, underline = 4, strikeOut = 8;

class PdfDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!havePdfTools())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) are not installed";
    }

    QString pdfPath() const { return QDir::current().absoluteFilePath(QStringLiteral("env.pdf")); }

    static print::EnvelopeJob job(FeedOrientation orientation, FeedPosition position)
    {
        print::EnvelopeJob job;
        job.EnvWidth = 6.5L;
        job.EnvHeight = 3.625L;
        job.Orientation = orientation;
        job.Position = position;
        job.ReturnLines = {QStringLiteral("Annabel Sender"), QString(),
                           QStringLiteral("Lowfield Road"), QStringLiteral("Leeds")};
        job.ReturnFont = {QStringLiteral("Liberation Serif"), 11, 0, 0};
        job.RecipientLines = {QStringLiteral("Bartholomew Receiver"),
                              QStringLiteral("Highstreet 22"), QStringLiteral("Yorkshire")};
        job.RecipientFont = {QStringLiteral("Liberation Sans"), 16, 0x00800000, bold};
        job.Instruction = QStringLiteral("Fragile");
        return job;
    }

    ScopedWorkDir dir;
};

struct DrawingCase {
    const char* name;
    int resolution;
    FeedOrientation orientation;
    FeedPosition position;
};

void PrintTo(const DrawingCase& c, std::ostream* out)
{
    *out << c.name;
}

class PdfDrawingCases : public PdfDrawing, public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(PdfDrawingCases, EachLineLandsWhereTheLayoutPutsIt)
{
    const DrawingCase& c = GetParam();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    printer.setResolution(c.resolution);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(18, 24, 18, 24), QPageLayout::Point);

    platform::QtPrinter surface(printer);
    const print::EnvelopeJob envelopeJob = job(c.orientation, c.position);
    const print::EnvelopeLayout layout = print::printEnvelope(surface, envelopeJob);
    ASSERT_FALSE(surface.documentOpen());

    const PdfInfo info = readPdfInfo(pdfPath());
    ASSERT_TRUE(info.ok) << info.error.toStdString();
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.width > info.height, c.orientation == FeedOrientation::Vertical);

    // The layout's dots are counted from the printable area; the PDF's points from the paper.
    const QRect paint = printer.pageLayout().paintRectPixels(c.resolution);
    const double pointsPerDot = 72.0 / c.resolution;
    const QList<PdfWord> words = readPdfWords(pdfPath());
    int checked = 0;
    for (const print::TTextDraw& draw : layout.Draws) {
        const QString first = QString::fromStdU16String(draw.Text).section(QLatin1Char(' '), 0, 0);
        SCOPED_TRACE(first.toStdString());
        const auto found = std::find_if(words.begin(), words.end(),
                                        [&](const PdfWord& w) { return w.text == first; });
        ASSERT_NE(found, words.end());
        EXPECT_NEAR(found->xMin, (paint.left() + draw.X) * pointsPerDot, 0.01);

        // The printer puts the baseline one ascent of the font's metrics below the cell's
        // top; pdftotext's box starts one ascent of the embedded font above the baseline.
        const platform::TextFont& font =
            draw.Font == TextFontKind::Return ? envelopeJob.ReturnFont : envelopeJob.RecipientFont;
        const QFontMetricsF metrics(platform::printerFont(font, printer.logicalDpiY()), &printer);
        const double baseline = (paint.top() + draw.Y + qRound(metrics.ascent())) * pointsPerDot;
        EXPECT_NEAR(found->yMin, baseline - metrics.ascent() * pointsPerDot, 1.0);
        ++checked;
    }
    EXPECT_EQ(checked, 7);
    EXPECT_EQ(words.size(), 11);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, PdfDrawingCases,
    ::testing::Values(
        DrawingCase{"HorizontalCenterAt1200", 1200, FeedOrientation::Horizontal,
                    FeedPosition::Center},
        DrawingCase{"VerticalLeftAt300", 300, FeedOrientation::Vertical, FeedPosition::Left},
        DrawingCase{"HorizontalRightAt600", 600, FeedOrientation::Horizontal, FeedPosition::Right}),
    byRowName);

TEST_F(PdfDrawing, LineHeightsAreTheFullCellOfTheFontAtThePrintersResolution)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    printer.setResolution(600);
    platform::QtPrinter surface(printer);
    surface.beginDocument();
    const platform::TextFont font{QStringLiteral("Liberation Sans"), 12, 0, 0};
    surface.selectFont(font);
    // 12 points at 600 dots per inch: a character height of 100 dots.
    const QFont expected = platform::printerFont(font, 600);
    EXPECT_EQ(expected.pixelSize(), 100);
    const QFontMetrics metrics(expected, &printer);
    EXPECT_EQ(surface.textHeight(QStringLiteral("X")), metrics.ascent() + metrics.descent());
    EXPECT_EQ(surface.textWidth(QStringLiteral("Leeds")),
              metrics.horizontalAdvance(QStringLiteral("Leeds")));
    EXPECT_EQ(surface.textWidth(QString()), 0);
    surface.endDocument();
}

TEST(PrinterFont, SizeStyleAndColourOfAFontRecord)
{
    struct Case {
        const char* name;
        platform::TextFont font;
        int dpiY;
        int pixels;
        bool bold, italic, underline, strikeOut;
        QColor color;
    };
    const Case cases[] = {
        {"10 points at 300 dpi round up",
         {"Arial", 10, 0, 0},
         300,
         42,
         false,
         false,
         false,
         false,
         Qt::black},
        {"12 points at 1200 dpi",
         {"Arial", 12, 0x0000FF, bold},
         1200,
         200,
         true,
         false,
         false,
         false,
         QColor(255, 0, 0)},
        {"half a dot rounds away from zero",
         {"Arial", 9, 0xFF0000, italic},
         100,
         13,
         false,
         true,
         false,
         false,
         QColor(0, 0, 255)},
        {"underline and strike-out",
         {"Arial", 10, 0x00FF00, underline | strikeOut},
         72,
         10,
         false,
         false,
         true,
         true,
         QColor(0, 255, 0)},
        {"a system colour prints black",
         {"Arial", 10, std::int32_t(0x80000008), 15},
         72,
         10,
         true,
         true,
         true,
         true,
         Qt::black},
        {"no size takes 10 points",
         {"Arial", 0, 0, 0},
         300,
         42,
         false,
         false,
         false,
         false,
         Qt::black},
        {"a negative size takes 10 points",
         {"Arial", -8, 0, 0},
         300,
         42,
         false,
         false,
         false,
         false,
         Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = platform::printerFont(c.font, c.dpiY);
        EXPECT_EQ(font.family(), c.font.name);
        EXPECT_EQ(font.pixelSize(), c.pixels);
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_EQ(font.underline(), c.underline);
        EXPECT_EQ(font.strikeOut(), c.strikeOut);
        EXPECT_EQ(platform::printerColor(c.font), c.color);
    }
}

TEST_F(PdfDrawing, OrientationCannotChangeInsideTheDocumentAndItStaysAfterIt)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath());
    platform::QtPrinter surface(printer);
    surface.setOrientation(platform::PaperOrientation::Landscape);
    surface.beginDocument();
    EXPECT_GT(surface.pageWidth(), surface.pageHeight());
    EXPECT_THROW(surface.setOrientation(platform::PaperOrientation::Portrait),
                 platform::EPrinterError);
    EXPECT_THROW(surface.beginDocument(), platform::EPrinterError);
    surface.endDocument();
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(readPdfInfo(pdfPath()).pages, 1);
}

TEST_F(PdfDrawing, DocumentThatCannotBeginRaisesAndAnAbortedOneLeavesNoFile)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString unwritable = QDir::current().absoluteFilePath(QStringLiteral("no/such.pdf"));
    printer.setOutputFileName(unwritable);
    {
        platform::QtPrinter surface(printer);
        try {
            surface.beginDocument();
            FAIL() << "the document began";
        } catch (const platform::EPrinterError& error) {
            EXPECT_EQ(error.message(),
                      "Cannot write the file \"" + unwritable.toStdString() + "\"");
        }
        EXPECT_FALSE(surface.documentOpen());
    }

    printer.setOutputFileName(pdfPath());
    platform::QtPrinter surface(printer);
    try {
        platform::PrintDocument document(surface);
        surface.selectFont({QStringLiteral("Liberation Sans"), 10, 0, 0});
        surface.drawText(100, 100, QStringLiteral("Half"));
        throw platform::EPrinterError("failed half-way");
    } catch (const platform::EPrinterError&) {
    }
    EXPECT_FALSE(surface.documentOpen());
    EXPECT_FALSE(fileExists("env.pdf"));
}

} // namespace
