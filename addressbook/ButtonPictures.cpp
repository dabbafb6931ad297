// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/ButtonPictures.h"

#include "platform/qt/LazyIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace addressbook {

namespace {

constexpr int side = 16;

// Drawn when the button is first painted: the letters' fonts are loaded only then.
template <typename Draw> QIcon picture(Draw draw)
{
    return platform::lazyIcon([draw] {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        painter.end();
        return QIcon(pixmap);
    });
}

// A letter filled in black, centred in the picture.
QIcon letter(QChar c, const QFont& font)
{
    return picture([c, font](QPainter& painter) {
        QPainterPath path;
        path.addText(0, 0, font, QString(c));
        const QRectF box = path.boundingRect();
        path.translate(QPointF(side, side) / 2 - box.center());
        painter.fillPath(path, Qt::black);
    });
}

} // namespace

QIcon colorPicture()
{
    // Four paint pots in a square.
    return picture([](QPainter& painter) {
        const QColor pots[] = {Qt::red, QColor(0, 160, 0), Qt::blue, QColor(240, 200, 0)};
        for (int i = 0; i < 4; ++i) {
            const QRectF pot(1.5 + (i % 2) * 7, 1.5 + (i / 2) * 7, 6, 6);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(pots[i]);
            painter.drawRect(pot);
        }
    });
}

QIcon boldPicture()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setWeight(QFont::Black);
    return letter(QLatin1Char('B'), font);
}

QIcon italicPicture()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    font.setItalic(true);
    font.setBold(true);
    return letter(QLatin1Char('I'), font);
}

} // namespace addressbook
