// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace platform {

enum class LabelWrap { OneLine, WordWrap };

// A label named `name` in `parent`, its text at the top left. A word-wrapped label keeps the
// size it is given. A one-line label is at least as large as its text once it is shown, as the
// original platform's self-sizing labels were: its fonts could be a pixel narrower than ours.
// A label given no size takes its text's. Until its page is first shown, a one-line label has
// the size it was given; its text is measured then, in the font it has.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                 LabelWrap wrap = LabelWrap::OneLine, const std::optional<QFont>& font = {});

} // namespace platform
