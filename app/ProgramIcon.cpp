// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"

#include "platform/qt/LazyIcon.h"

#include <QPixmap>

QIcon programIcon()
{
    // The pictures that the build drew of the icon (app/CMakeLists.txt), read when a window
    // system first asks for the icon.
    static const QIcon icon = platform::lazyIcon([] {
        QIcon drawn;
        for (const int side : {POSTWAIN_ICON_SIDES})
            drawn.addPixmap(QPixmap(QStringLiteral(":/icon/postwain-%1.png").arg(side), "PNG"));
        return drawn;
    });
    return icon;
}
