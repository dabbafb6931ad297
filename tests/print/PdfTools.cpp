// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/print/PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QString run(const QString& program, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error =
            program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

bool havePdfTools()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

PdfInfo readPdfInfo(const QString& path)
{
    PdfInfo info;
    const QString out = run(QStringLiteral("pdfinfo"), {path}, &info.error);
    if (!info.error.isEmpty())
        return info;
    const auto pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(out);
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+)"),
                                         QRegularExpression::MultilineOption)
                          .match(out);
    const auto rotation = QRegularExpression(QStringLiteral("^Page rot:\\s+(\\d+)"),
                                             QRegularExpression::MultilineOption)
                              .match(out);
    if (!pages.hasMatch() || !size.hasMatch()) {
        info.error = QStringLiteral("pdfinfo gave no page count or size:\n") + out;
        return info;
    }
    info.ok = true;
    info.pages = pages.captured(1).toInt();
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    info.rotation = rotation.hasMatch() ? rotation.captured(1).toInt() : 0;
    return info;
}

QList<PdfWord> readPdfWords(const QString& path, int page)
{
    QString error;
    const QString number = QString::number(page);
    const QString out = run(QStringLiteral("pdftotext"),
                            {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                             QStringLiteral("-l"), number, path, QStringLiteral("-")},
                            &error);
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">"
        "([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                      m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}
