// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/PreviewVerb.h"

#include "batch/EnvelopeRun.h"
#include "batch/OutputFile.h"
#include "batch/PreviewRenderer.h"

namespace batch {

namespace {

constexpr int defaultDpi = 96;
constexpr int largestDpi = 600;

} // namespace

void addPreviewOptions(QCommandLineParser& parser)
{
    addJobOptions(parser);
    parser.addOptions({
        {QStringLiteral("png"), QStringLiteral("Write the picture as a PNG file."),
         QStringLiteral("FILE")},
        {QStringLiteral("dpi"),
         QStringLiteral("The PNG picture's pixels per inch, from 10 to 600. Default: 96."),
         QStringLiteral("N")},
        {QStringLiteral("pdf"), QStringLiteral("Write the picture as a PDF file."),
         QStringLiteral("FILE")},
    });
}

ExitStatus runPreview(const QCommandLineParser& options, Console& console)
{
    const QString png = options.value(QStringLiteral("png"));
    const QString pdf = options.value(QStringLiteral("pdf"));
    if (png.isEmpty() && pdf.isEmpty())
        usageError(QStringLiteral("preview needs --png FILE or --pdf FILE to write the "
                                  "picture to"));
    int dpi = defaultDpi;
    if (options.isSet(QStringLiteral("dpi"))) {
        bool ok = false;
        dpi = options.value(QStringLiteral("dpi")).trimmed().toInt(&ok);
        if (!ok || dpi < 10 || dpi > largestDpi)
            usageError(QStringLiteral("--dpi \"%1\": give a whole number from 10 to %2")
                           .arg(options.value(QStringLiteral("dpi")))
                           .arg(largestDpi));
    }
    if (!png.isEmpty())
        refuseAsOutput(png, QStringLiteral("--png"));
    if (!pdf.isEmpty())
        refuseAsOutput(pdf, QStringLiteral("--pdf"));

    const EnvelopeRun run(options);
    PagePlan first;
    const bool whole = run.checkAll(console, &first);

    const PreviewRenderer renderer(first, findCuts(first));
    if (!png.isEmpty())
        renderer.writePng(png, dpi);
    if (!pdf.isEmpty())
        renderer.writePdf(pdf);
    return whole ? ExitStatus::Success : ExitStatus::WouldCut;
}

} // namespace batch
