// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

bool installQtTranslations(QCoreApplication& app)
{
    // qtbase alone holds the widgets' and dialogs' texts; the "qt" catalogue would also load
    // those of every other Qt module. The file is mapped, not read, so this stays cheap.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace platform
