// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/Labels.h"

#include <QLabel>

namespace platform {

namespace {

// A one-line label grows to its text when it is first shown: measuring the text loads its
// font, which a page that has not been on show does not need yet.
class OneLineLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void showEvent(QShowEvent* event) override
    {
        if (!grown_) {
            grown_ = true;
            resize(size().expandedTo(sizeHint()));
        }
        QLabel::showEvent(event);
    }

private:
    bool grown_ = false;
};

} // namespace

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                 LabelWrap wrap, const std::optional<QFont>& font)
{
    QLabel* label =
        wrap == LabelWrap::OneLine ? new OneLineLabel(text, parent) : new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap == LabelWrap::WordWrap);
    if (font)
        label->setFont(*font);
    label->setGeometry(geometry);
    return label;
}

} // namespace platform
