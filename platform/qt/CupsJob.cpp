// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/CupsJob.h"

#include <cups/cups.h>

namespace platform {

namespace {

// Whether CUPS still offers the printer: a queue deleted, or a scheduler gone, after the
// print dialog. Qt names a printer's instance after a "/".
bool printerOffered(const QString& printer)
{
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toLocal8Bit();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    cupsFreeDests(1, dest);
    return true;
}

} // namespace

std::optional<QString> cupsJobError(const QString& printer)
{
    const ipp_status_t status = cupsLastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    const char* reason = cupsLastErrorString();
    QString text = QString::fromUtf8(reason && *reason ? reason : ippErrorString(status));
    // CUPS's text for a printer that is gone names a missing file; ours names the printer.
    if (!printerOffered(printer))
        return QStringLiteral("The printer \"%1\" is not available").arg(printer);
    // The error box ends the message with its own full stop.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return QStringLiteral("The printer \"%1\" did not accept the job: %2").arg(printer, text);
}

} // namespace platform
