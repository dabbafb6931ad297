// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/RecordComposer.h"

#include "contacts/BookLine.h"
#include "contacts/LocalityForm.h"

#include <algorithm>
#include <string>

namespace contacts {

namespace {

constexpr std::size_t lineWidth = addressbook::AddrLine::capacity;
constexpr std::size_t lineCount = addressbook::addrLineCount;

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

// A part of an address on one line: control characters (tabs, stray line breaks) as blanks,
// blanks around it dropped.
QString clean(const QString& text)
{
    if (std::none_of(text.begin(), text.end(), isControl)) {
        // Most parts are clean already, and are shared rather than copied.
        if (text.isEmpty() || (!isBlank(text.front()) && !isBlank(text.back())))
            return text;
        return text.trimmed();
    }
    QString line = text;
    for (QChar& c : line) {
        if (isControl(c))
            c = u' ';
    }
    return line.trimmed();
}

// The lines of `text`, split at CRLF, CR and LF, each cleaned; empty ones left out.
void appendLines(QStringList& lines, const QString& text)
{
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; })) {
        if (QString line = clean(text); !line.isEmpty())
            lines.push_back(std::move(line));
        return;
    }
    qsizetype begin = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        if (QString line = clean(text.sliced(begin, i - begin)); !line.isEmpty())
            lines.push_back(std::move(line));
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
}

bool sameText(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The address's own lines, after the name and organisation lines that `lines` holds.
void appendBodyLines(QStringList& lines, const PostalAddress& address, const QString& name,
                     const QString& org)
{
    if (!address.label.isEmpty()) {
        const qsizetype head = lines.size();
        for (const QString& text : address.label)
            appendLines(lines, text);
        // Labels are written with and without the name and the organisation at their head.
        for (int repeated = 0; repeated < 2 && lines.size() > head; ++repeated) {
            if (!sameText(lines[head], name) && !sameText(lines[head], org))
                break;
            lines.removeAt(head);
        }
        return;
    }
    appendLines(lines, address.extended);
    for (const QString& street : address.street)
        appendLines(lines, street);
    appendLines(lines, address.poBox);
    lines += localityLines(clean(address.country), clean(address.countryCode),
                           clean(address.locality), clean(address.region), clean(address.postcode));
    appendLines(lines, address.country);
}

void fitIntoRecord(std::vector<std::string>& lines, ComposedRecord& composed)
{
    if (lines.size() > lineCount) {
        const auto first = lines.begin() + (lineCount - 2);
        const auto last = lines.end() - 2;
        for (auto it = first; it != last; ++it)
            composed.leftOutLines.push_back(fromBookLine(*it));
        lines.erase(first, last);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (line.size() <= lineWidth)
            continue;
        const std::size_t space = line.rfind(' ', lineWidth);
        if (lines.size() < lineCount && space != std::string::npos && space > 0) {
            std::string rest = line.substr(space + 1);
            line.erase(line.find_last_not_of(' ', space) + 1);
            lines.insert(lines.begin() + std::ptrdiff_t(i) + 1, rest);
            continue;
        }
        composed.cutLines.push_back(fromBookLine(line));
        line.resize(lineWidth);
    }
}

void addReplaced(ComposedRecord& composed, const QStringList& characters)
{
    for (const QString& c : characters) {
        if (!composed.replaced.contains(c))
            composed.replaced.push_back(c);
    }
}

ComposedRecord fromRecordLines(const std::array<QString, lineCount>& recordLines,
                               ComposedRecord composed)
{
    for (std::size_t i = 0; i < lineCount; ++i) {
        BookLine line = toBookLine(recordLines[i]);
        addReplaced(composed, line.replaced);
        if (line.bytes.size() > lineWidth) {
            composed.cutLines.push_back(fromBookLine(line.bytes));
            line.bytes.resize(lineWidth);
        }
        (composed.record.*addressbook::addrLines[i]).assign(line.bytes);
        if (composed.contact.isEmpty())
            composed.contact = clean(recordLines[i]);
    }
    return composed;
}

} // namespace

ComposedRecord composeRecord(const Contact& contact, const PostalAddress& address)
{
    const QString name = clean(contact.name);
    const QString org = clean(contact.organisation);
    ComposedRecord composed;
    composed.contact = name.isEmpty() ? org : name;
    composed.line = contact.line;
    if (address.recordLines)
        return fromRecordLines(*address.recordLines, std::move(composed));

    QStringList lines;
    lines.reserve(qsizetype(lineCount) + 2);
    if (!name.isEmpty())
        lines.push_back(name);
    if (!org.isEmpty() && !sameText(org, name))
        lines.push_back(org);
    appendBodyLines(lines, address, name, org);

    std::vector<std::string> bytes;
    bytes.reserve(std::size_t(lines.size()));
    for (const QString& line : lines) {
        BookLine encoded = toBookLine(line);
        addReplaced(composed, encoded.replaced);
        bytes.push_back(std::move(encoded.bytes));
    }
    fitIntoRecord(bytes, composed);
    composed.record = addressbook::LinesToRecord(bytes).record;
    return composed;
}

void composeRecords(const Contact& contact, const std::function<void(ComposedRecord&&)>& take)
{
    if (contact.record) {
        ComposedRecord exported;
        exported.record = *contact.record;
        exported.line = contact.line;
        exported.contact = fromBookLine(exported.record.Line1.text());
        take(std::move(exported));
        return;
    }
    for (const PostalAddress& address : contact.addresses)
        take(composeRecord(contact, address));
}

std::vector<ComposedRecord> composeRecords(const ContactFile& file)
{
    std::vector<ComposedRecord> records;
    std::size_t count = 0;
    for (const Contact& contact : file.contacts)
        count += contact.record ? 1 : contact.addresses.size();
    records.reserve(count);
    for (const Contact& contact : file.contacts)
        composeRecords(
            contact, [&records](ComposedRecord&& record) { records.push_back(std::move(record)); });
    return records;
}

bool hasChanges(const ComposedRecord& record)
{
    return !record.cutLines.isEmpty() || !record.leftOutLines.isEmpty() ||
           !record.replaced.isEmpty();
}

QStringList describeChanges(const ComposedRecord& record, const QString& fileName)
{
    if (!hasChanges(record))
        return {};
    const QString who =
        QStringLiteral("%1:%2: %3")
            .arg(fileName)
            .arg(record.line)
            .arg(record.contact.isEmpty() ? QStringLiteral("a contact without a name")
                                          : record.contact);
    QStringList messages;
    for (const QString& line : record.cutLines)
        messages.push_back(
            QStringLiteral("%1: \"%2\" cut to %3 characters").arg(who, line).arg(lineWidth));
    for (const QString& line : record.leftOutLines)
        messages.push_back(QStringLiteral("%1: \"%2\" left out, more than %3 lines")
                               .arg(who, line)
                               .arg(lineCount));
    if (!record.replaced.isEmpty()) {
        QStringList quoted;
        for (const QString& c : record.replaced)
            quoted.push_back(u'"' + c + u'"');
        messages.push_back(
            QStringLiteral("%1: %2 stored as \"?\"").arg(who, quoted.join(QStringLiteral(", "))));
    }
    return messages;
}

} // namespace contacts
