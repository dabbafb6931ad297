#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace platform {

// A font whose character height (the em, without internal leading) is `pixels`.
QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);

// Sets the text colour of a widget and the children that inherit its palette.
void setTextColor(QWidget* widget, const QColor& color);

} // namespace platform
