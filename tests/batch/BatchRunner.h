// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/BatchError.h"
#include "settings/ConfigRec.h"

#include <QByteArray>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a run of the real postwain-batch program gave.
struct BatchResult {
    bool finished = false; // ended by itself, not by a signal or the time limit
    int exitCode = -1;
    QString out;
    QString err;
};

// The environment of the test without a display of any kind (no DISPLAY, no Wayland socket,
// no platform named) and without printers: CUPS_SERVER names a socket that is not there.
QProcessEnvironment noDisplayNoPrinter();

// Runs postwain-batch with `arguments` in the working directory.
BatchResult runBatch(const QStringList& arguments,
                     const QProcessEnvironment& environment = noDisplayNoPrinter());

// Runs the command line in this process, as the ordinary user the test runs as (where the real
// program, run as root, would ignore file modes), and gives what it wrote to standard error.
QString errorsOfRunning(const QStringList& arguments, batch::ExitStatus* status);

// Every file of the working directory, by name, with its bytes.
QMap<QString, QByteArray> folderContents();

// A book of these addresses, written with the book operations.
void writeBook(const char* book, const QList<QStringList>& addresses);
// Sets a font record as an address page's Next stores it.
void setFont(settings::TFontRec& font, const char* name, int size, std::int32_t color,
             std::uint8_t style);
