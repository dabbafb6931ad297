// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/ContactImport.h"

#include "contacts/ContactFileReader.h"
#include "contacts/RecordComposer.h"
#include "contacts/VCardReader.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <numeric>
#include <thread>

namespace contacts {

namespace {

using addressbook::TAddrRec;

// As many threads as the machine has processors, up to this many.
constexpr unsigned mostThreads = 4;

// Composes each contact into its records as it comes and keeps only the records.
class RecordCollector : public ContactSink {
public:
    RecordCollector(const QString& fileName, std::vector<TAddrRec>& records, QStringList& changes)
        : fileName_(fileName)
        , records_(records)
        , changes_(changes)
    {
    }

    // Room for half as many addresses again as contacts, which covers a home and a work address
    // for every other contact without the list moving: room that is never used costs no memory.
    void expect(std::size_t contacts) override
    {
        records_.reserve(records_.size() + contacts + contacts / 2);
    }

    void take(Contact&& contact) override
    {
        composeRecords(contact, [this](ComposedRecord&& composed) {
            if (hasChanges(composed))
                changes_ += describeChanges(composed, fileName_);
            records_.push_back(composed.record);
        });
    }

private:
    const QString& fileName_;
    std::vector<TAddrRec>& records_;
    QStringList& changes_;
};

ImportedFile importWhole(QByteArrayView data, const QString& path, const CsvOptions& csvOptions)
{
    ImportedFile file;
    RecordCollector collector(path, file.parts.emplace_back(), file.changes);
    file.skipped = readContacts(data, path, csvOptions, collector);
    return file;
}

// Where the parts of a vCard file begin: at the start, and at lines "BEGIN:VCARD" near the
// equal shares of the file.
std::vector<qsizetype> partStarts(QByteArrayView data, const ImportParts& split)
{
    const unsigned most = split.most > 0
                              ? split.most
                              : std::clamp(std::thread::hardware_concurrency(), 1u, mostThreads);
    const qsizetype parts =
        std::min<qsizetype>(most, data.size() / std::max<qsizetype>(split.smallest, 1));
    std::vector<qsizetype> starts{0};
    for (qsizetype k = 1; k < parts; ++k) {
        const qsizetype at =
            data.indexOf("\nBEGIN:VCARD", std::max(starts.back(), k * data.size() / parts));
        if (at < 0)
            break;
        starts.push_back(at + 1);
    }
    return starts;
}

struct Part {
    QByteArrayView data;
    int firstLine = 1;
    std::vector<TAddrRec> records;
    QStringList changes;
    int skipped = 0;
    std::exception_ptr error;
};

void readPart(Part& part, const QString& path)
{
    try {
        RecordCollector collector(path, part.records, part.changes);
        part.skipped = readVCards(part.data, path, collector, part.firstLine);
    } catch (...) {
        part.error = std::current_exception();
    }
}

} // namespace

std::size_t ImportedFile::recordCount() const
{
    return std::accumulate(parts.begin(), parts.end(), std::size_t(0),
                           [](std::size_t n, const auto& part) { return n + part.size(); });
}

std::vector<std::span<const TAddrRec>> ImportedFile::records() const
{
    return {parts.begin(), parts.end()};
}

ImportedFile importContactFile(const QString& path, const CsvOptions& csvOptions,
                               const ImportParts& split)
{
    return importContacts(readContactBytes(path), path, csvOptions, split);
}

ImportedFile importContacts(QByteArrayView data, const QString& path, const CsvOptions& csvOptions,
                            const ImportParts& split)
{
    const bool utf16 = data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
    if (utf16 || formatOf(data, path) != ContactFormat::VCard)
        return importWhole(data, path, csvOptions);
    const std::vector<qsizetype> starts = partStarts(data, split);
    if (starts.size() < 2)
        return importWhole(data, path, csvOptions);

    std::vector<Part> parts(starts.size());
    int line = 1;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : data.size();
        parts[k].data = data.sliced(starts[k], end - starts[k]);
        parts[k].firstLine = line;
        line += int(std::count(parts[k].data.begin(), parts[k].data.end(), '\n'));
    }
    {
        std::vector<std::jthread> others;
        for (std::size_t k = 1; k < parts.size(); ++k)
            others.emplace_back(readPart, std::ref(parts[k]), std::cref(path));
        readPart(parts.front(), path);
    }
    // A part that fails may begin inside a vCard that another part began (a vCard within a
    // vCard); the file read whole says what is wrong with it, at its first fault.
    if (std::any_of(parts.begin(), parts.end(), [](const Part& part) { return part.error; }))
        return importWhole(data, path, csvOptions);

    ImportedFile file;
    for (Part& part : parts) {
        file.parts.push_back(std::move(part.records));
        file.changes += part.changes;
        file.skipped += part.skipped;
    }
    return file;
}

} // namespace contacts
