// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/CupsJob.h"

#include <QLibrary>

#include <cups/cups.h>

namespace platform {

namespace {

// The few calls of the CUPS client library that the print run makes, found in the library
// that Qt's CUPS printer has loaded by the time a job went to CUPS. The programs do not link
// it: that would load it, and some twenty libraries of its own, at every start.
struct CupsClient {
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    decltype(&::ippErrorString) errorString = nullptr;
    decltype(&::cupsGetNamedDest) namedDest = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;

    bool complete() const
    {
        return lastError && lastErrorString && errorString && namedDest && freeDests;
    }
};

template <typename Function> void resolve(QLibrary& library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
}

// Nothing when the library cannot be loaded, and so no job can have gone to CUPS.
const CupsClient* cupsClient()
{
    static const CupsClient client = [] {
        CupsClient found;
        // The library stays loaded after the QLibrary object is gone.
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return found;
        resolve(library, "cupsLastError", found.lastError);
        resolve(library, "cupsLastErrorString", found.lastErrorString);
        resolve(library, "ippErrorString", found.errorString);
        resolve(library, "cupsGetNamedDest", found.namedDest);
        resolve(library, "cupsFreeDests", found.freeDests);
        return found;
    }();
    return client.complete() ? &client : nullptr;
}

// Whether CUPS still offers the printer: a queue deleted, or a scheduler gone, after the
// print dialog. Qt names a printer's instance after a "/".
bool printerOffered(const CupsClient& cups, const QString& printer)
{
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toLocal8Bit();
    cups_dest_t* dest = cups.namedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
    if (!dest)
        return false;
    cups.freeDests(1, dest);
    return true;
}

} // namespace

std::optional<QString> cupsJobError(const QString& printer)
{
    const CupsClient* cups = cupsClient();
    if (!cups)
        return std::nullopt;
    const ipp_status_t status = cups->lastError();
    if (status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    const char* reason = cups->lastErrorString();
    QString text = QString::fromUtf8(reason && *reason ? reason : cups->errorString(status));
    // CUPS's text for a printer that is gone names a missing file; ours names the printer.
    if (!printerOffered(*cups, printer))
        return QStringLiteral("The printer \"%1\" is not available").arg(printer);
    // The error box ends the message with its own full stop.
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return QStringLiteral("The printer \"%1\" did not accept the job: %2").arg(printer, text);
}

} // namespace platform
