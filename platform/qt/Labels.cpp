// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Labels.h"

#include <QLabel>

#include <algorithm>

namespace platform {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                 LabelWrap wrap, const std::optional<QFont>& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap == LabelWrap::WordWrap);
    if (font)
        label->setFont(*font);
    if (wrap == LabelWrap::OneLine) {
        geometry.setSize(geometry.size().expandedTo(label->sizeHint()));
    }
    label->setGeometry(geometry);
    return label;
}

} // namespace platform
