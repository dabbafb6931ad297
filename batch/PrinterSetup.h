// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/JobOptions.h"

#include <QString>

#include <optional>

class QPrinter;

namespace batch {

// Sets up a printer made as QPrinter(QPrinter::HighResolution), as the wizard's is, for the
// target: the named CUPS destination, or else the default one, with the paper size asked
// for. With no printer at all the sheet is that of a PDF file (Letter where the locale
// measures in inches, A4 elsewhere, with Qt's PDF margins of 10 points). A `pdfFile` sends
// the pages to that file instead of the printer, on the same sheet. `needPrinter` refuses to
// go on without a printer when no file takes the pages. A printer or paper that is not there
// raises a failure.
void setUpPrinter(QPrinter& printer, const TargetChoices& target, const QString& pdfFile,
                  bool needPrinter);

// The paper size's name as --paper takes it: "A4", "Env10".
QString paperName(const QPrinter& printer);

// A paper size of the target's printer (any standard size, for a PDF file) that has the
// envelope's own size, if there is one: Env10 for a #10 envelope.
std::optional<QString> envelopePaper(const TargetChoices& target, long double width,
                                     long double height);

} // namespace batch
