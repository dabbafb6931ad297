// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include "platform/qt/LazyIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

namespace {

// The picture that the build drew of the icon at `side` pixels (app/CMakeLists.txt): raw
// premultiplied pixels, stored uncompressed, taken where they lie.
QPixmap drawnPicture(int side)
{
    const QResource picture(QStringLiteral(":/icon/postwain-%1.argb32").arg(side));
    const qsizetype rowBytes = qsizetype(side) * 4;
    if (picture.compressionAlgorithm() != QResource::NoCompression ||
        picture.size() != rowBytes * side)
        return {};
    const QImage pixels(picture.data(), side, side, rowBytes, QImage::Format_ARGB32_Premultiplied);
    return QPixmap::fromImage(pixels);
}

} // namespace

namespace app {

QIcon programIcon()
{
    // Read when a window system first asks for the icon.
    static const QIcon icon = platform::lazyIcon([] {
        QIcon drawn;
        for (const int side : {POSTWAIN_ICON_SIDES})
            drawn.addPixmap(drawnPicture(side));
        return drawn;
    });
    return icon;
}

} // namespace app
