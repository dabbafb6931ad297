// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/PrintVerb.h"

#include "batch/EnvelopeRun.h"
#include "batch/JobOptions.h"
#include "batch/OutputFile.h"
#include "batch/PrinterSetup.h"
#include "batch/Progress.h"
#include "platform/qt/QtPrinter.h"

#include <QPrinter>

#include <memory>

namespace batch {

void addPrintOptions(QCommandLineParser& parser)
{
    addJobOptions(parser);
    parser.addOptions({
        {QStringLiteral("copies"), QStringLiteral("Print N copies of the job."),
         QStringLiteral("N")},
        {QStringLiteral("pdf"),
         QStringLiteral("Write the envelopes to a PDF file instead of the printer, laid out on "
                        "the printer's sheet."),
         QStringLiteral("FILE")},
        {QStringLiteral("check"),
         QStringLiteral("Check first, as preview does, and print nothing if anything would be "
                        "cut.")},
        {QStringLiteral("force"), QStringLiteral("With --check: report, then print anyway.")},
        {{QStringLiteral("q"), QStringLiteral("quiet")}, QStringLiteral("Show no progress line.")},
    });
}

ExitStatus runPrint(const QCommandLineParser& options, Console& console)
{
    int copies = 1;
    if (options.isSet(QStringLiteral("copies"))) {
        bool ok = false;
        copies = options.value(QStringLiteral("copies")).trimmed().toInt(&ok);
        if (!ok || copies < 1 || copies > 999)
            usageError(QStringLiteral("--copies \"%1\": give a whole number from 1 to 999")
                           .arg(options.value(QStringLiteral("copies"))));
    }
    const QString pdf = options.value(QStringLiteral("pdf"));
    if (!pdf.isEmpty()) {
        refuseAsOutput(pdf, QStringLiteral("--pdf"));
        if (copies > 1)
            usageError(QStringLiteral("--copies: a PDF file holds each envelope once; print "
                                      "the file as many times as you need"));
    } else if (options.isSet(QStringLiteral("pdf"))) {
        usageError(QStringLiteral("--pdf: give a file name"));
    }
    if (options.isSet(QStringLiteral("force")) && !options.isSet(QStringLiteral("check")))
        usageError(QStringLiteral("--force goes with --check"));

    EnvelopeRun run(options);
    run.job().target.copies = copies;

    std::unique_ptr<OutputFile> output;
    if (!pdf.isEmpty())
        output = std::make_unique<OutputFile>(pdf);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, run.job().target, output ? output->temporaryPath() : QString(), true);

    // The printer is set up first, so that a missing one is reported before the check.
    if (options.isSet(QStringLiteral("check")) && !run.checkAll(console)) {
        if (!options.isSet(QStringLiteral("force"))) {
            console.message(QStringLiteral("nothing printed: mend the choices above, or print "
                                           "anyway with --force"));
            return ExitStatus::WouldCut;
        }
    }

    Progress progress(console, run.envelopeCount(), !options.isSet(QStringLiteral("quiet")));
    {
        platform::QtPrinter surface(printer);
        print::EnvelopeDocument document(surface, run.job().format);
        run.forEachEnvelope([&](const print::EnvelopeText& text, const QString&) {
            document.printPage(text);
            progress.step();
        });
        document.end();
    }
    if (output)
        output->commit();
    progress.finish();
    return ExitStatus::Success;
}

} // namespace batch
