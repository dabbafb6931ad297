// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Dialogs.h"

namespace platform {

// The real dialogs: QMessageBox, QColorDialog and QPrintDialog.
class QtDialogs : public Dialogs {
public:
    void beep() override;
    void alert(const QString& text) override;
    void errorBox(const QString& message) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    bool print(QPrinter& printer, const QStringList& ownFiles) override;

    // The caption of the default error box: the program file's base name.
    static QString applicationTitle();
};

} // namespace platform
