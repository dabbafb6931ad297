// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace platform {

// Installs Qt's own translations for the system's language (the print dialog, the colour
// dialog, the buttons of the message boxes), from Debian's qt6-translations-l10n. The
// program's own texts are not translatable and stay as they are. Returns whether a
// translation was found; English and a missing package leave Qt's English texts.
bool installQtTranslations(QCoreApplication& app);

} // namespace platform
