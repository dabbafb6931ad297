// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a vCard file and as a CSV file and composes their records; imports
// them as a vCard file read whole and read in parts, which must agree; and takes the first 357
// bytes as a book record, exports it as vCard and as CSV and imports it again.
#include "contacts/BookLine.h"
#include "contacts/ContactFileReader.h"
#include "contacts/ContactImport.h"
#include "contacts/ContactsError.h"
#include "contacts/CsvWriter.h"
#include "contacts/RecordComposer.h"
#include "contacts/VCardWriter.h"
#include "fuzz/FuzzSupport.h"

#include <QBuffer>

#include <cstring>

using addressbook::TAddrRec;
using fuzzsupport::require;

namespace {

void composeAll(const QByteArray& data, const QString& fileName)
{
    try {
        for (const auto& record : contacts::composeRecords(contacts::readContacts(data, fileName)))
            require(contacts::shownLines(record.record).size() <=
                        qsizetype(addressbook::addrLineCount),
                    "a record shows at most seven lines");
    } catch (const contacts::ContactsError& error) {
        require(!error.message().isEmpty(), "an error says what is wrong");
    }
}

// The book an import would store, or the error it would report.
struct Outcome {
    std::string book;
    QStringList changes;
    int skipped = 0;
    QString error;
    bool operator==(const Outcome&) const = default;
};

Outcome imported(const QByteArray& data, const contacts::ImportParts& split)
{
    Outcome outcome;
    try {
        const contacts::ImportedFile file =
            contacts::importContacts(data, QStringLiteral("fuzz.vcf"), {}, split);
        for (const auto& part : file.records()) {
            for (const TAddrRec& record : part)
                require(contacts::shownLines(record).size() <=
                            qsizetype(addressbook::addrLineCount),
                        "a record shows at most seven lines");
            outcome.book.append(reinterpret_cast<const char*>(part.data()),
                                part.size() * sizeof(TAddrRec));
        }
        outcome.changes = file.changes;
        outcome.skipped = file.skipped;
    } catch (const contacts::ContactsError& error) {
        outcome.error = error.message();
    }
    return outcome;
}

template <typename Writer> std::vector<TAddrRec> roundTrip(const TAddrRec& record, const char* name)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Writer writer(buffer, QString::fromLatin1(name));
    writer.write(record);
    std::vector<TAddrRec> records;
    for (const auto& composed :
         contacts::composeRecords(contacts::readContacts(buffer.data(), QString::fromLatin1(name))))
        records.push_back(composed.record);
    return records;
}

// The record as the program writes it: each slot's text, zeros after.
TAddrRec canonical(const TAddrRec& record)
{
    TAddrRec clean;
    std::memset(&clean, 0, sizeof clean);
    for (const auto slot : addressbook::addrLines)
        (clean.*slot).assign((record.*slot).text());
    return clean;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    composeAll(bytes, QStringLiteral("fuzz.csv"));
    const Outcome whole = imported(bytes, {1, 1});
    require(imported(bytes, {2, 1}) == whole,
            "a vCard file read in parts gives what reading it whole gives");

    if (size >= sizeof(TAddrRec)) {
        TAddrRec record;
        std::memcpy(&record, data, sizeof record);
        const auto fromVCard = roundTrip<contacts::VCardWriter>(record, "fuzz.vcf");
        require(fromVCard.size() == 1 && std::memcmp(&fromVCard[0], &record, sizeof record) == 0,
                "a vCard export imports as the same record, byte for byte");
        const auto fromCsv = roundTrip<contacts::CsvWriter>(record, "fuzz.csv");
        const TAddrRec expected = canonical(record);
        require(fromCsv.size() == 1 && std::memcmp(&fromCsv[0], &expected, sizeof record) == 0,
                "a CSV export imports as the same slots");
    }
    return 0;
}
