// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/CommandLine.h"
#include "platform/qt/Fonts.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The program shows no window, so it needs no display: it runs on Qt's offscreen platform,
// and a platform named in QT_QPA_PLATFORM that cannot start falls back to it.
void chooseOffscreenPlatform()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM",
            chosen.isEmpty() ? QByteArray("offscreen") : chosen + QByteArray(";offscreen"));
}

// Qt's own warnings go to standard error after the program's name, but for the one about a
// missing XDG_RUNTIME_DIR: the program opens nothing there.
void qtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "postwain-batch: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    // Qt reads no option of ours: the application sees the program's name alone.
    QByteArray name = QFileInfo(arguments.value(0)).fileName().toLocal8Bit();
    if (name.isEmpty())
        name = "postwain-batch";
    char* qtArgv[] = {name.data(), nullptr};
    int qtArgc = 1;
    chooseOffscreenPlatform();
    qInstallMessageHandler(qtMessage);
    QGuiApplication app(qtArgc, qtArgv);
    QCoreApplication::setApplicationName(QStringLiteral("postwain-batch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(POSTWAIN_VERSION));
    platform::installFontSubstitutes();

    batch::Console console;
    return int(batch::runCommandLine(arguments, console));
}
