// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/RadioGroup.h"

#include <QFontMetrics>
#include <QRadioButton>

namespace platform {

RadioGroup::RadioGroup(const QStringList& items, QWidget* parent)
    : QGroupBox(parent)
{
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        group_.addButton(button, i);
        buttons_.append(button);
    }
    arrangeItems();
}

int RadioGroup::itemIndex() const
{
    return group_.checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    index = qBound(-1, index, count() - 1);
    if (index >= 0) {
        buttons_.at(index)->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; let go of it for a moment.
    group_.setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_.setExclusive(true);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    arrangeItems();
}

// Items share the height below the frame's top line in equal rows, the spare dots split
// above and below them.
void RadioGroup::arrangeItems()
{
    if (buttons_.isEmpty())
        return;
    const int textHeight = QFontMetrics(font()).height();
    const int rows = int(buttons_.size());
    const int available = qMax(0, height() - textHeight - 5);
    const int rowHeight = available / rows;
    const int top = textHeight + 1 + (available % rows) / 2;
    for (int i = 0; i < rows; ++i)
        buttons_.at(i)->setGeometry(8, top + i * rowHeight, qMax(0, width() - 16), rowHeight);
}

} // namespace platform
