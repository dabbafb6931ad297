// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/contacts/ContactsTestSupport.h"

#include "contacts/ContactFileReader.h"
#include "contacts/ContactsError.h"

#include <QFile>

#include <cstring>
#include <stdexcept>

// Builds and takes apart address records and runs imports for the contact tests. recordOf and
// slotsOf walk the same addrLines table, one to fill slots and the other to read them back;
// importRecords lets a ContactsError through, while importError turns it into text.
addressbook::TAddrRec recordOf(const Slots& lines)
{
    addressbook::TAddrRec record;
    std::memset(&record, 0, sizeof record);
    // There may be no more lines than addrLines has slots, as the index is not checked.
    for (std::size_t i = 0; i < lines.size(); ++i)
        (record.*addressbook::addrLines[i]).assign(lines[i]);
    return record;
}

Slots slotsOf(const addressbook::TAddrRec& record)
{
    Slots lines;
    for (const auto slot : addressbook::addrLines)
        lines.push_back((record.*slot).text());
    return lines;
}

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(CONTACTS_DATA_DIR "/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("missing test file ") + name);
    return file.readAll();
}

std::vector<contacts::ComposedRecord> importRecords(const QByteArray& data, const QString& fileName,
                                                    const contacts::CsvOptions& options)
{
    return contacts::composeRecords(contacts::readContacts(data, fileName, options));
}

QString importError(const QByteArray& data, const QString& fileName,
                    const contacts::CsvOptions& options)
{
    try {
        // The result is dropped and nothing is composed, so only errors from reading are returned.
        contacts::readContacts(data, fileName, options);
    } catch (const contacts::ContactsError& e) {
        return e.message();
    }
    return {};
}
