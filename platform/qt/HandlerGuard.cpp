// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/HandlerGuard.h"

#include "platform/core/Errors.h"

namespace platform {

void runGuarded(Dialogs& dialogs, const std::function<void()>& handler)
{
    QString message;
    try {
        handler();
        return;
    } catch (const Error& error) {
        message = QString::fromStdString(error.message());
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& error) {
        message = QString::fromLocal8Bit(error.what());
    }
    dialogs.errorBox(message);
}

} // namespace platform
