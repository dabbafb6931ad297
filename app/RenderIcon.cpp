// SPDX-License-Identifier: GPL-3.0-or-later
// Build step: draws the program's icon, data/postwain.svg, as one picture for each size that
// window systems ask for, so that the program shows it without drawing an SVG image at every
// start. A picture is the pixels as Qt paints them (ARGB32, premultiplied, in the machine's
// byte order, row after row), which the program takes as they are, with nothing to decode.
// Usage: postwain_render_icon SVG FOLDER SIDE...  (writes FOLDER/postwain-SIDE.argb32)
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SVG FOLDER SIDE...\n", argv[0]);
        return 2;
    }
    QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
    if (!picture.isValid()) {
        std::fprintf(stderr, "%s: cannot read the picture %s\n", argv[0], argv[1]);
        return 1;
    }
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        bool isNumber = false;
        const int side = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
        if (!isNumber || side < 1) {
            std::fprintf(stderr, "%s: %s is no size\n", argv[0], argv[i]);
            return 2;
        }
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        picture.render(&painter);
        painter.end();
        QFile file(folder.filePath(QStringLiteral("postwain-%1.argb32").arg(side)));
        const qint64 size = image.sizeInBytes();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(image.constBits()), size) != size ||
            !file.flush()) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
