// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CsvWriter.h"

#include "contacts/BookLine.h"
#include "contacts/ContactsError.h"

#include <QIODevice>
#include <QStringList>

namespace contacts {

namespace {

QString field(const QString& text)
{
    const bool quoted = text.contains(u',') || text.contains(u'"') || text.contains(u'\r') ||
                        text.contains(u'\n') ||
                        (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString out = text;
    out.replace(u'"', QStringLiteral("\"\""));
    return u'"' + out + u'"';
}

} // namespace

CsvWriter::CsvWriter(QIODevice& device, const QString& fileName)
    : device_(device)
    , fileName_(fileName)
{
    QStringList header;
    for (std::size_t i = 1; i <= addressbook::addrLineCount; ++i)
        header.push_back(QStringLiteral("Line %1").arg(i));
    put(QChar(0xFEFF) + header.join(u','));
}

void CsvWriter::put(const QString& row)
{
    const QByteArray bytes = (row + QStringLiteral("\r\n")).toUtf8();
    if (device_.write(bytes) != bytes.size())
        throw ContactsError(fileName_, 0,
                            QStringLiteral("cannot be written: %1").arg(device_.errorString()));
}

void CsvWriter::write(const addressbook::TAddrRec& record)
{
    QStringList fields;
    for (const auto slot : addressbook::addrLines)
        fields.push_back(field(fromBookLine((record.*slot).text())));
    put(fields.join(u','));
}

} // namespace contacts
