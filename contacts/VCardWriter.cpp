// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/VCardWriter.h"

#include "contacts/BookLine.h"
#include "contacts/ContactsError.h"

#include <QByteArray>
#include <QIODevice>

namespace contacts {

namespace {

constexpr qsizetype foldWidth = 75;

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u',' || c == u';')
            out += u'\\';
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        out += c;
    }
    return out;
}

QString blankedControls(QString line)
{
    for (QChar& c : line) {
        if ((c < u' ' && c != u'\t') || c == u'\x7f')
            c = u' ';
    }
    return line;
}

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

ExportedFields exportedFields(const addressbook::TAddrRec& record)
{
    QStringList lines = shownLines(record);
    for (QString& line : lines)
        line = blankedControls(line);
    ExportedFields fields;
    fields.fullName = lines.value(0);
    if (lines.size() > 1)
        fields.street = lines.mid(1).join(u'\n');
    return fields;
}

VCardWriter::VCardWriter(QIODevice& device, const QString& fileName)
    : device_(device)
    , fileName_(fileName)
{
}

void VCardWriter::put(QByteArrayView contentLine)
{
    QByteArray folded;
    folded.reserve(contentLine.size() + contentLine.size() / (foldWidth - 1) * 3 + 2);
    qsizetype begin = 0;
    qsizetype width = foldWidth;
    while (contentLine.size() - begin > width) {
        qsizetype end = begin + width;
        while (end > begin + 1 && continuationByte(contentLine[end]))
            --end;
        folded += contentLine.sliced(begin, end - begin);
        folded += "\r\n ";
        begin = end;
        width = foldWidth - 1;
    }
    folded += contentLine.sliced(begin);
    folded += "\r\n";
    if (device_.write(folded) != folded.size())
        throw ContactsError(fileName_, 0,
                            QStringLiteral("cannot be written: %1").arg(device_.errorString()));
}

void VCardWriter::write(const addressbook::TAddrRec& record)
{
    const ExportedFields fields = exportedFields(record);
    const QByteArray name = escaped(fields.fullName).toUtf8();
    put("BEGIN:VCARD");
    put("VERSION:3.0");
    put("PRODID:-//Postwain//Postwain address book//EN");
    put("FN:" + name);
    put("N:" + name + ";;;;");
    if (fields.street)
        put("ADR:;;" + escaped(*fields.street).toUtf8() + ";;;;");
    put("X-POSTWAIN-RECORD;ENCODING=b:" +
        QByteArray(reinterpret_cast<const char*>(&record), sizeof record).toBase64());
    put("END:VCARD");
}

} // namespace contacts
