// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Palette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace platform {

QPalette lightPalette()
{
    static const QPalette palette = [] {
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        const QPalette light =
            fusion ? fusion->standardPalette() : QApplication::style()->standardPalette();
        // Each colour is set explicitly: a colour left unset would come from the desktop's.
        QPalette all;
        for (int group = 0; group < QPalette::NColorGroups; ++group) {
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const auto g = QPalette::ColorGroup(group);
                const auto r = QPalette::ColorRole(role);
                all.setBrush(g, r, light.brush(g, r));
            }
        }
        return all;
    }();
    return palette;
}

} // namespace platform
