// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include <QIconEngine>
#include <QPixmap>

namespace {

// The sides that the build drew the icon at (app/CMakeLists.txt).
constexpr int drawnSides[] = {POSTWAIN_ICON_SIDES};

// The pictures that the build drew of the icon, read when the icon is first drawn or a window
// system first asks for its sizes; a window that is never shown on one costs nothing. Qt's
// own icon of those pictures then serves every size and mode.
class DrawnIconEngine : public QIconEngine {
public:
    QIconEngine* clone() const override { return new DrawnIconEngine; }
    QString key() const override { return QStringLiteral("PostwainDrawnIcon"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().availableSizes(mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return pictures().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return pictures().pixmap(size, scale, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        pictures().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

private:
    static const QIcon& pictures()
    {
        static const QIcon drawn = [] {
            QIcon icon;
            for (const int side : drawnSides)
                icon.addPixmap(QPixmap(QStringLiteral(":/icon/postwain-%1.png").arg(side), "PNG"));
            return icon;
        }();
        return drawn;
    }
};

} // namespace

QIcon programIcon()
{
    static const QIcon icon(new DrawnIconEngine);
    return icon;
}
