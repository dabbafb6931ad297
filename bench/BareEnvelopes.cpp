// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the batch benchmark: the least a Qt program must do to draw the same envelope
// pages to a PDF file. It reads the whole book in one read, measures each recipient's lines to
// centre them, and draws the return address, the instruction line and the recipient in the
// same fonts at the same places as postwain-batch does for a #10 envelope fed Vertical at the
// Right, on the Env10 sheet of a PDF file. Usage: bare_envelopes BOOK RETURN-BOOK OUT.pdf
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int recordSize = 357;
constexpr int lineSize = 51;
constexpr int resolution = 1200;

QStringList linesOf(const char* record)
{
    QStringList lines;
    for (int slot = 0; slot < 7; ++slot) {
        const char* line = record + slot * lineSize;
        const int length = std::min<int>(static_cast<unsigned char>(line[0]), lineSize - 1);
        if (length > 0)
            lines << QString::fromLatin1(line + 1, length);
    }
    return lines;
}

std::vector<char> readAll(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QFont fontOf(const char* family, int points, bool bold)
{
    QFont font(QString::fromLatin1(family));
    font.setPixelSize(int((points * resolution + 36) / 72));
    font.setBold(bold);
    return font;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bare_envelopes BOOK RETURN-BOOK OUT.pdf\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    const std::vector<char> book = readAll(argv[1]);
    const std::vector<char> returnBook = readAll(argv[2]);
    const QStringList returnLines =
        returnBook.size() >= recordSize ? linesOf(returnBook.data()) : QStringList();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(resolution);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Envelope10), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Point));
    printer.setOutputFileName(QString::fromLocal8Bit(argv[3]));

    const int offsetX = printer.pageLayout().paintRectPixels(resolution).left();
    const int margin = resolution / 8;
    const int envWidth = int(std::lrint(9.5 * resolution));
    const int envHeight = int(std::lrint(4.125 * resolution));
    const QFont returnFont = fontOf("Liberation Serif", 10, false);
    const QFont recipientFont = fontOf("Liberation Sans", 14, true);

    QPainter painter;
    if (!painter.begin(&printer))
        return 1;
    const QFontMetrics returnMetrics(returnFont, &printer);
    const QFontMetrics recipientMetrics(recipientFont, &printer);
    const int returnHeight = returnMetrics.height();
    const int recipientHeight = recipientMetrics.height();
    const QString instruction = QStringLiteral("Do Not Fold");

    const std::size_t count = book.size() / recordSize;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            printer.newPage();
        painter.setFont(returnFont);
        int y = 0;
        for (const QString& line : returnLines) {
            painter.drawText(margin, y + returnMetrics.ascent(), line);
            y += returnHeight;
        }
        painter.drawText(margin, envHeight - offsetX - 2 * returnHeight + returnMetrics.ascent(),
                         instruction);

        const QStringList lines = linesOf(book.data() + i * recordSize);
        painter.setFont(recipientFont);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, recipientMetrics.horizontalAdvance(line));
        const int x = (envWidth - widest) / 2;
        y = envHeight / 2 - int(lines.size()) * recipientHeight / 2 - offsetX;
        for (const QString& line : lines) {
            painter.drawText(x, y + recipientMetrics.ascent(), line);
            y += recipientHeight;
        }
    }
    return painter.end() ? 0 : 1;
}
