// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Fonts.h"

#include <QFontDatabase>
#include <QPalette>
#include <QWidget>

namespace platform {

namespace {

// "Arial" and "Times New Roman" need no entry: fontconfig's metric aliases give Liberation
// Sans and Liberation Serif, whose advances match them. "MS Sans Serif" was a small bitmap
// face, narrower than Arial at 11 pixels, so its captions fit only in a narrow face.
// "System", the default of both address fonts, was the window system's own sans face; a
// common sans face keeps those blocks readable on the screen and on the envelope.
struct FontSubstitute {
    const char* family;
    const char* substitutes[2];
};

constexpr FontSubstitute fontSubstitutes[] = {
    {"MS Sans Serif", {"Liberation Sans Narrow", "Liberation Sans"}},
    {"System", {"Liberation Sans", "DejaVu Sans"}},
};

} // namespace

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void installFontSubstitutes()
{
    for (const FontSubstitute& entry : fontSubstitutes) {
        QStringList substitutes;
        for (const char* name : entry.substitutes)
            substitutes << QString::fromLatin1(name);
        QFont::insertSubstitutions(QString::fromLatin1(entry.family), substitutes);
    }
}

QString plainFamilyName(const QString& family)
{
    if (!family.endsWith(QLatin1Char(']')))
        return family;
    const qsizetype foundry = family.lastIndexOf(QStringLiteral(" ["));
    return foundry > 0 ? family.left(foundry) : family;
}

QStringList fontFamilies()
{
    QStringList families;
    for (const QString& family : QFontDatabase::families())
        families << plainFamilyName(family);
    families.removeDuplicates();
    families.sort(Qt::CaseInsensitive);
    return families;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    // The disabled colours stay those of the palette, so that a disabled control looks it.
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::ButtonText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    widget->setPalette(palette);
}

} // namespace platform
