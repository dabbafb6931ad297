// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Dialogs.h"

#include <QObject>

#include <functional>
#include <utility>

namespace platform {

// Runs one event handler. An error that escapes it ends the handler and is shown in the
// default error box; the program goes on with the page that was visible. Files the handler
// opened are closed by their owners as the error leaves their scope, before the box shows.
void runGuarded(Dialogs& dialogs, const std::function<void()>& handler);

// Connects `signal` of `sender` to `handler` of `page`, run through the guard. The handler
// takes no arguments; the signal's arguments are dropped.
template <typename Sender, typename Signal, typename Page>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Page* page,
                                       void (Page::*handler)(), Dialogs& dialogs)
{
    return QObject::connect(sender, signal, page, [page, handler, &dialogs] {
        runGuarded(dialogs, [page, handler] { (page->*handler)(); });
    });
}

} // namespace platform
