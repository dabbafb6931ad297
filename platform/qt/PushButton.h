// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace platform {

// A push button that Return and Enter press while it has the focus, as Space does. It is
// never a page's default button: Enter in an edit or a memo does what it does there.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    PushButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform
