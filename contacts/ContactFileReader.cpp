// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/ContactFileReader.h"

#include "contacts/ContactsError.h"
#include "contacts/VCardReader.h"

#include <QFile>
#include <QStringDecoder>

namespace contacts {

namespace {

QByteArrayView withoutBom(QByteArrayView data)
{
    return data.startsWith("\xEF\xBB\xBF") ? data.sliced(3) : data;
}

} // namespace

ContactFormat formatOf(QByteArrayView data, const QString& fileName)
{
    const QByteArrayView text = withoutBom(data).trimmed();
    if (text.first(std::min<qsizetype>(text.size(), 11))
            .compare("BEGIN:VCARD", Qt::CaseInsensitive) == 0)
        return ContactFormat::VCard;
    return fileName.endsWith(QStringLiteral(".vcf"), Qt::CaseInsensitive) ||
                   fileName.endsWith(QStringLiteral(".vcard"), Qt::CaseInsensitive)
               ? ContactFormat::VCard
               : ContactFormat::Csv;
}

int readContacts(QByteArrayView data, const QString& fileName, const CsvOptions& csvOptions,
                 ContactSink& sink)
{
    CsvOptions options = csvOptions;
    QByteArray utf8;
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                           : QStringDecoder::Utf16BE);
        const QString text = decoder.decode(data.sliced(2));
        if (decoder.hasError())
            throw ContactsError(fileName, 0,
                                QStringLiteral("the file begins as UTF-16 but is not UTF-16 text"));
        utf8 = text.toUtf8();
        data = utf8;
        options.charset = "UTF-8";
    } else if (data.startsWith("\xEF\xBB\xBF")) {
        options.charset = "UTF-8";
    }
    if (formatOf(data, fileName) == ContactFormat::VCard)
        return readVCards(data, fileName, sink);
    return readCsvContacts(data, fileName, options, sink);
}

ContactFile readContacts(QByteArrayView data, const QString& fileName, const CsvOptions& csvOptions)
{
    return collectContacts(fileName, [&](ContactSink& sink) {
        return readContacts(data, fileName, csvOptions, sink);
    });
}

QByteArray readContactBytes(const QString& path)
{
    // Two million contacts of a vCard export take about 1 GiB; a larger file is not a contacts
    // file, and reading it whole would only exhaust the memory.
    constexpr qint64 largestFile = qint64(1) << 30;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ContactsError(path, 0,
                            QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    if (file.size() > largestFile)
        throw ContactsError(path, 0,
                            QStringLiteral("is larger than 1 GiB, too large for a contacts file"));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ContactsError(path, 0, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    return data;
}

int readContactFile(const QString& path, const CsvOptions& csvOptions, ContactSink& sink)
{
    return readContacts(readContactBytes(path), path, csvOptions, sink);
}

ContactFile readContactFile(const QString& path, const CsvOptions& csvOptions)
{
    return collectContacts(
        path, [&](ContactSink& sink) { return readContactFile(path, csvOptions, sink); });
}

} // namespace contacts
