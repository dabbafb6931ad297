// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/ExportVerb.h"

#include "addressbook/AddrBook.h"
#include "batch/BookChoice.h"
#include "batch/OutputFile.h"
#include "contacts/ContactsError.h"
#include "contacts/CsvWriter.h"
#include "contacts/VCardWriter.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace batch {

namespace {

using addressbook::TAddrRec;

template <typename Writer>
void writeAll(QIODevice& device, const QString& path, const std::vector<TAddrRec>& records)
{
    Writer writer(device, path);
    for (const TAddrRec& record : records)
        writer.write(record);
}

struct Format {
    const char* option;
    void (*write)(QIODevice&, const QString&, const std::vector<TAddrRec>&);
};

constexpr std::array<Format, 2> formats{{
    {"vcf", writeAll<contacts::VCardWriter>},
    {"csv", writeAll<contacts::CsvWriter>},
}};

const Format& chosenFormat(const QCommandLineParser& options)
{
    const Format* chosen = nullptr;
    for (const Format& format : formats) {
        if (!options.isSet(QString::fromLatin1(format.option)))
            continue;
        if (chosen)
            usageError(QStringLiteral("give --vcf FILE or --csv FILE, not both"));
        chosen = &format;
    }
    if (!chosen)
        usageError(QStringLiteral("export needs --vcf FILE or --csv FILE to write the book to"));
    if (options.value(QString::fromLatin1(chosen->option)).isEmpty())
        usageError(
            QStringLiteral("--%1: give a file name").arg(QString::fromLatin1(chosen->option)));
    return *chosen;
}

[[noreturn]] void cannotWrite(const QString& path, const QString& reason)
{
    failWith(QStringLiteral("cannot write the file \"%1\": %2").arg(path, reason));
}

} // namespace

void addExportOptions(QCommandLineParser& parser)
{
    parser.addOptions({
        {QStringLiteral("vcf"),
         QStringLiteral("Write the book as a vCard 3.0 file, UTF-8, one contact per record."),
         QStringLiteral("FILE")},
        {QStringLiteral("csv"),
         QStringLiteral("Write the book as a CSV file, UTF-8, a row per record with the columns "
                        "\"Line 1\" to \"Line 7\"."),
         QStringLiteral("FILE")},
        {QStringLiteral("from"), bookOptionHelp("to write out"), QStringLiteral("BOOK")},
    });
}

ExitStatus runExport(const QCommandLineParser& options, Console& console)
{
    const Format& format = chosenFormat(options);
    const QString path = options.value(QString::fromLatin1(format.option));
    refuseAsOutput(path, QStringLiteral("--") + QString::fromLatin1(format.option));
    const BookChoice book = bookOption(options, QStringLiteral("from"));
    requireBook(book);
    // The book is let go before the file is written: another copy waits only for the read.
    const std::vector<TAddrRec> records =
        onBook(book, [&] { return addressbook::ReadRecords(book.file()); });

    OutputFile output(path);
    {
        QFile file(output.temporaryPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            cannotWrite(path, file.errorString());
        try {
            format.write(file, path, records);
        } catch (const contacts::ContactsError& error) {
            failWith(error.message());
        }
        // On the disk before it takes the name: a backup that a power cut could empty is none.
        if (!file.flush() || ::fsync(file.handle()) != 0)
            cannotWrite(path, file.error() != QFileDevice::NoError
                                  ? file.errorString()
                                  : QString::fromLocal8Bit(std::strerror(errno)));
        file.close();
    }
    output.commit();
    console.print(QStringLiteral("wrote %1 of %2 to %3\n")
                      .arg(records.size() == 1 ? QStringLiteral("1 record")
                                               : QStringLiteral("%1 records").arg(records.size()),
                           book.fileName(), path));
    return ExitStatus::Success;
}

} // namespace batch
