// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/ImportVerb.h"

#include "addressbook/AddrBook.h"
#include "batch/BookChoice.h"
#include "batch/EnvelopeSources.h"
#include "contacts/ContactImport.h"
#include "contacts/ContactsError.h"

#include <QStringDecoder>

#include <span>
#include <vector>

namespace batch {

namespace {

using addressbook::TAddrRec;

// The records of every file, read whole before anything is stored.
struct Imported {
    std::vector<contacts::ImportedFile> files;
    // What had to change in the records, and the contacts left out, file by file.
    QStringList report;

    std::size_t recordCount() const
    {
        std::size_t n = 0;
        for (const contacts::ImportedFile& file : files)
            n += file.recordCount();
        return n;
    }
    std::vector<std::span<const TAddrRec>> records() const
    {
        std::vector<std::span<const TAddrRec>> parts;
        for (const contacts::ImportedFile& file : files) {
            const auto more = file.records();
            parts.insert(parts.end(), more.begin(), more.end());
        }
        return parts;
    }
};

contacts::CsvOptions csvOptionsOf(const QCommandLineParser& options)
{
    contacts::CsvOptions csv;
    if (options.isSet(QStringLiteral("charset"))) {
        const QString name = options.value(QStringLiteral("charset")).trimmed();
        if (!QStringDecoder(name.toLatin1().constData()).isValid())
            usageError(QStringLiteral("--charset \"%1\": no character set is called so: give one "
                                      "such as windows-1252, ISO-8859-15 or UTF-8")
                           .arg(options.value(QStringLiteral("charset"))));
        csv.charset = name.toLatin1();
    }
    if (options.isSet(QStringLiteral("columns"))) {
        try {
            csv.columns = contacts::ColumnMapping::parse(options.value(QStringLiteral("columns")));
        } catch (const contacts::ColumnsError& error) {
            usageError(QStringLiteral("--columns: %1").arg(error.message()));
        }
    }
    return csv;
}

QString contactsCount(int n)
{
    return n == 1 ? QStringLiteral("1 contact") : QStringLiteral("%1 contacts").arg(n);
}

QString recordsCount(std::size_t n)
{
    return n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n);
}

// "#4" or "#4 to #9", as the pages number records.
QString numbers(std::int64_t first, std::size_t count)
{
    const QString from = QStringLiteral("#%1").arg(first + 1);
    return count == 1 ? from
                      : QStringLiteral("%1 to #%2").arg(from).arg(first + std::int64_t(count));
}

void readFile(const QString& path, const contacts::CsvOptions& csv, Imported& imported)
{
    const contacts::ImportedFile& file =
        imported.files.emplace_back(contacts::importContactFile(path, csv));
    imported.report += file.changes;
    if (file.skipped > 0)
        imported.report.push_back(QStringLiteral("%1: %2 without a postal address skipped")
                                      .arg(path, contactsCount(file.skipped)));
}

Imported readAll(const QStringList& paths, const contacts::CsvOptions& csv)
{
    Imported imported;
    for (const QString& path : paths) {
        try {
            readFile(path, csv, imported);
        } catch (const contacts::ContactsError& error) {
            failWith(error.message() + QStringLiteral(": nothing was imported"));
        }
    }
    return imported;
}

void showDryRun(const Imported& imported, const BookChoice& book, Console& console)
{
    const std::string file = book.file();
    const std::int64_t count = onBook(book, [&]() -> std::int64_t {
        return addressbook::Exists(file) ? addressbook::RecordCount(file) : 0;
    });
    QString text;
    std::int64_t number = count;
    for (const std::span<const TAddrRec> part : imported.records()) {
        for (const TAddrRec& record : part) {
            text += QString::fromLatin1(book.recordCaption) + QString::number(++number) +
                    QStringLiteral(")\n");
            for (const QString& line : addressLines(record))
                text += QStringLiteral("    ") + shownOnTerminal(line) + QLatin1Char('\n');
            text += QLatin1Char('\n');
            // Out in pieces, so that a large dry run is not all held as text.
            if (text.size() > 1 << 16) {
                console.print(text);
                text.clear();
            }
        }
    }
    console.print(text + QStringLiteral("%1 would be added to %2 as %3; nothing was changed.\n")
                             .arg(recordsCount(imported.recordCount()), book.fileName(),
                                  numbers(count, imported.recordCount())));
}

} // namespace

void addImportOptions(QCommandLineParser& parser)
{
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A contacts file: vCard (.vcf) or CSV with a header row."),
        QStringLiteral("FILE..."));
    parser.addOptions({
        {QStringLiteral("into"), bookOptionHelp("to add to"), QStringLiteral("BOOK")},
        {QStringLiteral("dry-run"),
         QStringLiteral("Show every record that would be stored, as the address page will show "
                        "it, and change nothing.")},
        {QStringLiteral("columns"),
         QStringLiteral("CSV: which column holds what, as FIELD=COLUMN,... with the fields name, "
                        "prefix, given, middle, family, suffix, org, label, street, extended, "
                        "pobox, city, region, postcode, country (an address field may carry a "
                        "group: work.street=...), or line1 to line7. Default: the column names "
                        "of Google Contacts, Outlook and Thunderbird."),
         QStringLiteral("MAPPING")},
        {QStringLiteral("charset"),
         QStringLiteral("CSV: the character set of a file without a byte-order mark, such as "
                        "windows-1252 for Outlook's export. Default: UTF-8."),
         QStringLiteral("NAME")},
    });
}

ExitStatus runImport(const QCommandLineParser& options, Console& console)
{
    const BookChoice book = bookOption(options, QStringLiteral("into"));
    const contacts::CsvOptions csv = csvOptionsOf(options);
    const QStringList paths = options.positionalArguments();
    if (paths.isEmpty())
        usageError(QStringLiteral("import needs the contacts files to read: postwain-batch "
                                  "import FILE..."));

    const Imported imported = readAll(paths, csv);
    for (const QString& line : imported.report)
        console.message(line);
    const std::size_t added = imported.recordCount();
    if (added == 0)
        failWith((paths.size() == 1
                      ? QStringLiteral("%1 holds no postal address").arg(paths.first())
                      : QStringLiteral("none of the files holds a postal address")) +
                 QStringLiteral(": nothing was imported"));

    if (options.isSet(QStringLiteral("dry-run"))) {
        showDryRun(imported, book, console);
        return ExitStatus::Success;
    }
    std::int32_t first = 0;
    try {
        first = onBook(book,
                       [&] { return addressbook::AppendRecords(book.file(), imported.records()); });
    } catch (const BatchError& error) {
        failWith(error.message() + QStringLiteral("; nothing was imported"));
    }
    console.print(QStringLiteral("added %1 to %2: %3\n")
                      .arg(recordsCount(added), book.fileName(), numbers(first, added)));
    return ExitStatus::Success;
}

} // namespace batch
