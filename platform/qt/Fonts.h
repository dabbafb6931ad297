// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// A font whose character height (the em, without internal leading) is `pixels`.
QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);

// Maps the face names that the pages and stored settings use but that Linux lacks to
// installed fonts of similar metrics, so that captions fit their fixed sizes. Run once at
// start-up, before any page is built.
void installFontSubstitutes();

// A family name without the " [foundry]" that Qt adds when two foundries have the family.
QString plainFamilyName(const QString& family);
// The installed font families, each once by its plain name, sorted without regard to case.
QStringList fontFamilies();

// Sets the text colour of a widget and the children that inherit its palette, while they are
// enabled.
void setTextColor(QWidget* widget, const QColor& color);

} // namespace platform
