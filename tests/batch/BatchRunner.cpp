// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/batch/BatchRunner.h"

#include "addressbook/AddrBook.h"
#include "addressbook/BookText.h"
#include "batch/CommandLine.h"
#include "settings/ConfigFile.h"

#include <QDir>
#include <QProcess>

#include <cstdio>
#include <cstring>

// Runs postwain-batch for the tests and reads or prepares the files around a run. runBatch starts
// the built program as a child process in the current folder, by default with the environment of
// noDisplayNoPrinter, and collects its exit status and output. errorsOfRunning calls the command
// line inside the test process, with temporary files in place of the console streams. All file
// names are relative, so the caller must already be in its work folder.
QProcessEnvironment noDisplayNoPrinter()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // Wayland clients look in this folder for a default socket even when WAYLAND_DISPLAY is unset,
    // so it must not be the session's own.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir::currentPath());
    environment.insert(QStringLiteral("CUPS_SERVER"),
                       QDir::current().absoluteFilePath(QStringLiteral("no-cups.sock")));
    return environment;
}

BatchResult runBatch(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::currentPath());
    process.start(QStringLiteral(POSTWAIN_BATCH), arguments);
    BatchResult result;
    // The exit code read below has meaning only when this is true.
    result.finished =
        process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QString errorsOfRunning(const QStringList& arguments, batch::ExitStatus* status)
{
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    batch::Console console(out, err);
    *status = batch::runCommandLine(QStringList{"postwain-batch"} + arguments, console);
    // The command line left the stream at its end; reading has to start from the beginning.
    std::rewind(err);
    QByteArray text;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, err)) > 0;)
        text.append(buffer, qsizetype(n));
    std::fclose(out);
    std::fclose(err);
    return QString::fromLocal8Bit(text);
}

QMap<QString, QByteArray> folderContents()
{
    QMap<QString, QByteArray> contents;
    const QStringList names = QDir::current().entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            contents.insert(name, file.readAll());
    }
    return contents;
}

void writeBook(const char* book, const QList<QStringList>& addresses)
{
    // Records are appended, so a second call for the same book extends it.
    for (const QStringList& lines : addresses)
        addressbook::AppendRecord(
            book, addressbook::LinesToRecord(addressbook::toBookLines(lines)).record);
}

void setFont(settings::TFontRec& font, const char* name, int size, std::int32_t color,
             std::uint8_t style)
{
    font.Name.assign(name);
    font.Size = size;
    font.Color = color;
    font.Style = style;
}
