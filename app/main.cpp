// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramIcon.h"
#include "app/Wizard.h"
#include "platform/qt/Fonts.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    platform::installFontSubstitutes();
    platform::installQtTranslations(application);
    // Qt's own dialogs carry the program's icon too; every page sets it itself.
    QApplication::setWindowIcon(app::programIcon());
    platform::QtDialogs dialogs;
    app::Wizard wizard(
        {dialogs,
         [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); }});
    QMetaObject::invokeMethod(
        &application, [&wizard] { wizard.start(); }, Qt::QueuedConnection);
    return application.exec();
}
