// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/PushButton.h"

#include <QKeyEvent>

namespace platform {

PushButton::PushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
{
    setAutoDefault(false);
}

void PushButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // One press, one click, as with Space: a held key does not repeat it.
    if (!event->isAutoRepeat())
        click();
    event->accept();
}

} // namespace platform
