// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CsvReader.h"

#include "contacts/ContactsError.h"
#include "contacts/CsvTable.h"

#include <QStringDecoder>

#include <algorithm>

namespace contacts {

namespace {

// The file as text; the line of the first byte that is not valid in the character set is named.
QString decodeText(QByteArrayView data, const QString& fileName, const QByteArray& charset)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        throw ContactsError(
            fileName, 0,
            QStringLiteral("unknown character set \"%1\"").arg(QString::fromLatin1(charset)));
    QString text;
    text.reserve(data.size());
    int line = 1;
    qsizetype begin = 0;
    while (begin < data.size()) {
        qsizetype end = data.indexOf('\n', begin);
        end = end < 0 ? data.size() : end + 1;
        text += decoder.decode(data.sliced(begin, end - begin));
        if (decoder.hasError())
            throw ContactsError(fileName, line,
                                QStringLiteral("bytes that are not valid %1; give the file's "
                                               "character set, or save it as UTF-8")
                                    .arg(QString::fromLatin1(charset)));
        begin = end;
        ++line;
    }
    return text;
}

QString joinedNonEmpty(const QStringList& parts)
{
    QStringList present;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            present.push_back(part.trimmed());
    }
    return present.join(u' ');
}

class RowReader {
public:
    RowReader(const CsvRow& row)
        : row_(row)
    {
    }
    QString operator()(int column) const
    {
        return column >= 0 && column < int(row_.fields.size()) ? row_.fields[column] : QString();
    }

private:
    const CsvRow& row_;
};

std::optional<PostalAddress> addressOf(const RowReader& field, const AddressColumns& columns)
{
    PostalAddress address;
    if (const QString label = field(columns.label); !label.trimmed().isEmpty())
        address.label = QStringList{label};
    for (const int column : columns.street)
        address.street.push_back(field(column));
    address.extended = field(columns.extended);
    address.poBox = field(columns.poBox);
    address.locality = field(columns.city);
    address.region = field(columns.region);
    address.postcode = field(columns.postcode);
    address.country = field(columns.country);
    QStringList all = address.label + address.street;
    all << address.extended << address.poBox << address.locality << address.region
        << address.postcode << address.country;
    if (std::all_of(all.begin(), all.end(), [](const QString& t) { return t.trimmed().isEmpty(); }))
        return std::nullopt;
    return address;
}

Contact contactOf(const CsvRow& row, const CsvColumns& columns)
{
    const RowReader field(row);
    Contact contact;
    contact.line = row.line;
    if (columns.hasLines()) {
        std::array<QString, addressbook::addrLineCount> recordLines;
        for (std::size_t i = 0; i < recordLines.size(); ++i)
            recordLines[i] = field(columns.lines[i]);
        PostalAddress address;
        address.recordLines = recordLines;
        contact.addresses.push_back(std::move(address));
        return contact;
    }
    const auto person = [&](Field f) { return field(columns.person[std::size_t(f)]); };
    contact.name = person(Field::Name).trimmed();
    if (contact.name.isEmpty())
        contact.name =
            joinedNonEmpty({person(Field::Prefix), person(Field::Given), person(Field::Middle),
                            person(Field::Family), person(Field::Suffix)});
    contact.organisation = person(Field::Organisation);
    for (const AddressColumns& group : columns.addresses) {
        if (std::optional<PostalAddress> address = addressOf(field, group))
            contact.addresses.push_back(std::move(*address));
    }
    return contact;
}

bool allEmpty(const QStringList& fields, qsizetype from)
{
    return std::all_of(fields.begin() + from, fields.end(),
                       [](const QString& f) { return f.isEmpty(); });
}

} // namespace

int readCsvContacts(QByteArrayView data, const QString& fileName, const CsvOptions& options,
                    ContactSink& sink)
{
    const QString text = decodeText(data, fileName, options.charset);
    const CsvTable table = readCsvTable(text, fileName);
    const CsvColumns columns =
        options.columns ? options.columns->resolve(table.header.fields, fileName, table.header.line)
                        : knownColumns(table.header.fields);
    if (columns.addresses.empty() && !columns.hasLines())
        throw ContactsError(fileName, table.header.line,
                            QStringLiteral("the header row names no address column that this "
                                           "program knows; name the columns with --columns, for "
                                           "example --columns 'name=Full Name,street=Street,"
                                           "city=Town,postcode=Postcode'"));

    sink.expect(table.rows.size());
    int skipped = 0;
    const qsizetype width = table.header.fields.size();
    for (const CsvRow& row : table.rows) {
        if (row.fields.size() > width && !allEmpty(row.fields, width))
            throw ContactsError(fileName, row.line,
                                QStringLiteral("this row has %1 fields, the header row %2: is a "
                                               "field with a separator in it not quoted?")
                                    .arg(row.fields.size())
                                    .arg(width));
        Contact contact = contactOf(row, columns);
        if (contact.addresses.empty())
            ++skipped;
        else
            sink.take(std::move(contact));
    }
    return skipped;
}

ContactFile readCsvContacts(QByteArrayView data, const QString& fileName, const CsvOptions& options)
{
    return collectContacts(fileName, [&](ContactSink& sink) {
        return readCsvContacts(data, fileName, options, sink);
    });
}

} // namespace contacts
