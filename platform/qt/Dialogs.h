// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;

namespace platform {

// The modal dialogs and the beep that the pages use. Pages never open a dialog themselves,
// so tests can script the answers and see what was shown.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // The system's exclamation sound.
    virtual void beep() = 0;
    // The modal "Error" message dialog: error icon, the text, one "OK" button.
    virtual void alert(const QString& text) = 0;
    // The default error box of an error that ended a handler: the application's title as
    // caption, the stop icon, the message followed by a full stop.
    virtual void errorBox(const QString& message) = 0;
    // The colour dialog opened on `initial`; nothing when the user cancels.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // The print dialog for `printer`; true when the user confirms it. Printing to a file is
    // refused in the dialog for `ownFiles`, the program's files in the working folder.
    virtual bool print(QPrinter& printer, const QStringList& ownFiles) = 0;
};

} // namespace platform
