// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CsvColumns.h"

#include "contacts/ContactsError.h"

#include <QHash>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace contacts {

namespace {

struct KnownName {
    // "{g}" stands for one of the address groups below, "{n}" for a number.
    const char* pattern;
    Field field;
    int order = 0;
};

// The names of the columns in the common contact exports: one table for every format.
const KnownName knownNames[] = {
    // The person: Google Contacts (the export of today and the older one), Outlook,
    // Thunderbird.
    {"Name", Field::Name},
    {"Display Name", Field::Name},
    {"Full Name", Field::Name},
    {"Name Prefix", Field::Prefix},
    {"Title", Field::Prefix},
    {"First Name", Field::Given},
    {"Given Name", Field::Given},
    {"Middle Name", Field::Middle},
    {"Additional Name", Field::Middle},
    {"Last Name", Field::Family},
    {"Family Name", Field::Family},
    {"Name Suffix", Field::Suffix},
    {"Suffix", Field::Suffix},
    {"Organization Name", Field::Organisation},
    {"Organization 1 - Name", Field::Organisation},
    {"Company", Field::Organisation},
    {"Organization", Field::Organisation},
    {"Organisation", Field::Organisation},
    // Google Contacts: "Address 1", "Address 2", ...
    {"Address {n} - Formatted", Field::Label},
    {"Address {n} - Street", Field::Street, 1},
    {"Address {n} - Extended Address", Field::Extended},
    {"Address {n} - PO Box", Field::PoBox},
    {"Address {n} - City", Field::City},
    {"Address {n} - Region", Field::Region},
    {"Address {n} - Postal Code", Field::Postcode},
    {"Address {n} - Country", Field::Country},
    // Outlook: Business, Home and Other.
    {"{g} Street", Field::Street, 1},
    {"{g} Street 2", Field::Street, 2},
    {"{g} Street 3", Field::Street, 3},
    {"{g} Address PO Box", Field::PoBox},
    {"{g} City", Field::City},
    {"{g} State", Field::Region},
    {"{g} Postal Code", Field::Postcode},
    {"{g} Country/Region", Field::Country},
    {"{g} Country", Field::Country},
    // Thunderbird: Home and Work.
    {"{g} Address", Field::Street, 1},
    {"{g} Address 2", Field::Street, 2},
    {"{g} Address2", Field::Street, 2},
    {"{g} ZipCode", Field::Postcode},
    {"{g} Zip", Field::Postcode},
    // This program's own export.
    {"Line {n}", Field::Line},
};

const char* const addressGroups[] = {"Home", "Business", "Work", "Other"};

struct Match {
    QString group;
    int order;
};

// Whether `header` is a name of the pattern, and with which group and number.
std::optional<Match> match(const KnownName& known, const QString& header)
{
    const QString pattern = QString::fromLatin1(known.pattern);
    const qsizetype at = pattern.indexOf(u'{');
    if (at < 0) {
        if (header.compare(pattern, Qt::CaseInsensitive) != 0)
            return std::nullopt;
        return Match{{}, known.order};
    }
    const QStringView before = QStringView(pattern).first(at);
    const QStringView after = QStringView(pattern).sliced(at + 3);
    if (header.size() <= before.size() + after.size() ||
        !header.startsWith(before, Qt::CaseInsensitive) ||
        !header.endsWith(after, Qt::CaseInsensitive))
        return std::nullopt;
    const QString middle = header.mid(before.size(), header.size() - before.size() - after.size());
    if (pattern[at + 1] == u'n') {
        bool number = false;
        const int n = middle.toInt(&number);
        if (!number || n < 1 ||
            !std::all_of(middle.begin(), middle.end(), [](QChar c) { return c.isDigit(); }))
            return std::nullopt;
        const QString group =
            QStringView(pattern).first(at).trimmed().toString() + QStringLiteral(" %1").arg(n);
        return Match{known.field == Field::Line ? QString() : group,
                     known.field == Field::Line ? n : known.order};
    }
    for (const char* word : addressGroups) {
        if (middle.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return Match{QString::fromLatin1(word), known.order};
    }
    return std::nullopt;
}

bool isPersonField(Field field)
{
    return std::size_t(field) < personFieldCount;
}

// Fills the columns from assignments of (group, field, order) to column indexes, with the
// groups in the order of their first column.
class ColumnsBuilder {
public:
    void assign(const QString& group, Field field, int order, int column)
    {
        if (isPersonField(field)) {
            columns_.person[std::size_t(field)] = column;
            return;
        }
        if (field == Field::Line) {
            columns_.lines[std::size_t(order - 1)] = column;
            return;
        }
        AddressColumns& address = groupNamed(group);
        switch (field) {
        case Field::Label:
            address.label = column;
            break;
        case Field::Street:
            streets_[&address - columns_.addresses.data()][order] = column;
            break;
        case Field::Extended:
            address.extended = column;
            break;
        case Field::PoBox:
            address.poBox = column;
            break;
        case Field::City:
            address.city = column;
            break;
        case Field::Region:
            address.region = column;
            break;
        case Field::Postcode:
            address.postcode = column;
            break;
        case Field::Country:
            address.country = column;
            break;
        default:
            break;
        }
    }

    CsvColumns finish()
    {
        for (auto& [index, byOrder] : streets_) {
            for (const auto& [order, column] : byOrder)
                columns_.addresses[std::size_t(index)].street.push_back(column);
        }
        return columns_;
    }

private:
    AddressColumns& groupNamed(const QString& group)
    {
        for (AddressColumns& address : columns_.addresses) {
            if (address.group.compare(group, Qt::CaseInsensitive) == 0)
                return address;
        }
        columns_.addresses.push_back({});
        columns_.addresses.back().group = group;
        return columns_.addresses.back();
    }

    CsvColumns columns_;
    std::map<std::ptrdiff_t, std::map<int, int>> streets_;
};

Field fieldNamed(const QString& key, int& slot)
{
    static const QHash<QString, Field> fields = {
        {QStringLiteral("name"), Field::Name},        {QStringLiteral("prefix"), Field::Prefix},
        {QStringLiteral("given"), Field::Given},      {QStringLiteral("middle"), Field::Middle},
        {QStringLiteral("family"), Field::Family},    {QStringLiteral("suffix"), Field::Suffix},
        {QStringLiteral("org"), Field::Organisation}, {QStringLiteral("label"), Field::Label},
        {QStringLiteral("street"), Field::Street},    {QStringLiteral("extended"), Field::Extended},
        {QStringLiteral("pobox"), Field::PoBox},      {QStringLiteral("city"), Field::City},
        {QStringLiteral("region"), Field::Region},    {QStringLiteral("postcode"), Field::Postcode},
        {QStringLiteral("country"), Field::Country},
    };
    slot = 0;
    if (const auto it = fields.find(key); it != fields.end())
        return *it;
    if (key.size() == 5 && key.startsWith(QStringLiteral("line")) && key[4] >= u'1' &&
        key[4] <= u'7') {
        slot = key[4].digitValue();
        return Field::Line;
    }
    throw ColumnsError(QStringLiteral("--columns: unknown field \"%1\"; the fields are name, "
                                      "prefix, given, middle, family, suffix, org, label, street, "
                                      "extended, pobox, city, region, postcode, country and "
                                      "line1 to line7")
                           .arg(key));
}

// One FIELD=COLUMN pair from `text` at `i`; `i` ends after its comma.
std::pair<QString, QString> nextPair(QStringView text, qsizetype& i)
{
    const qsizetype equals = text.indexOf(u'=', i);
    if (equals < 0)
        throw ColumnsError(
            QStringLiteral("--columns: \"%1\" is not FIELD=COLUMN").arg(text.sliced(i).toString()));
    const QString key = text.sliced(i, equals - i).trimmed().toString().toLower();
    i = equals + 1;
    while (i < text.size() && text[i] == u' ')
        ++i;
    QString column;
    if (i < text.size() && text[i] == u'"') {
        for (++i;; ++i) {
            if (i >= text.size())
                throw ColumnsError(
                    QStringLiteral("--columns: the quoted column name of \"%1\" is not closed")
                        .arg(key));
            if (text[i] == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    column += u'"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            column += text[i];
        }
        while (i < text.size() && text[i] == u' ')
            ++i;
        if (i < text.size() && text[i] != u',')
            throw ColumnsError(
                QStringLiteral("--columns: a comma must follow the quoted column name of \"%1\"")
                    .arg(key));
    } else {
        const qsizetype comma = text.indexOf(u',', i);
        const qsizetype end = comma < 0 ? text.size() : comma;
        column = text.sliced(i, end - i).trimmed().toString();
        i = end;
    }
    if (i < text.size())
        ++i; // the comma
    if (key.isEmpty() || column.isEmpty())
        throw ColumnsError(QStringLiteral("--columns: every pair is FIELD=COLUMN, both named"));
    return {key, column};
}

} // namespace

bool CsvColumns::hasLines() const
{
    return std::any_of(lines.begin(), lines.end(), [](int column) { return column >= 0; });
}

CsvColumns knownColumns(const QStringList& header)
{
    // (group, field, order) -> the column and the table entry that named it
    std::map<std::tuple<QString, int, int>, std::pair<int, std::size_t>> chosen;
    std::vector<std::tuple<QString, Field, int>> order;
    for (int column = 0; column < int(header.size()); ++column) {
        const QString name = header[column].trimmed();
        for (std::size_t entry = 0; entry < std::size(knownNames); ++entry) {
            const std::optional<Match> m = match(knownNames[entry], name);
            if (!m)
                continue;
            if (knownNames[entry].field == Field::Line &&
                m->order > int(addressbook::addrLineCount))
                break;
            const auto key =
                std::make_tuple(m->group.toCaseFolded(), int(knownNames[entry].field), m->order);
            const auto it = chosen.find(key);
            if (it == chosen.end()) {
                chosen.emplace(key, std::make_pair(column, entry));
                order.emplace_back(m->group, knownNames[entry].field, m->order);
            } else if (entry < it->second.second) {
                it->second = {column, entry};
            }
            break;
        }
    }
    // Assign in the order the parts first appeared, so that the groups keep the header's order.
    ColumnsBuilder builder;
    for (const auto& [group, field, n] : order)
        builder.assign(group, field, n,
                       chosen.at(std::make_tuple(group.toCaseFolded(), int(field), n)).first);
    return builder.finish();
}

ColumnMapping ColumnMapping::parse(QStringView text)
{
    ColumnMapping mapping;
    qsizetype i = 0;
    std::map<std::pair<QString, int>, int> streets;
    while (i < text.size()) {
        const auto [key, column] = nextPair(text, i);
        const qsizetype dot = key.indexOf(u'.');
        const QString group = dot < 0 ? QString() : key.first(dot);
        int slot = 0;
        const Field field = fieldNamed(dot < 0 ? key : key.sliced(dot + 1), slot);
        if (!group.isEmpty() && (isPersonField(field) || field == Field::Line))
            throw ColumnsError(
                QStringLiteral("--columns: \"%1\" belongs to no address; write it without "
                               "\"%2.\"")
                    .arg(key, group));
        int order = slot;
        if (field == Field::Street)
            order = ++streets[{group, 0}];
        const bool taken =
            std::any_of(mapping.rules_.begin(), mapping.rules_.end(), [&](const Rule& r) {
                return r.group == group && r.field == field && r.order == order;
            });
        if (taken)
            throw ColumnsError(QStringLiteral("--columns: \"%1\" is given twice").arg(key));
        mapping.rules_.push_back({group, field, order, column});
    }
    const bool lines = std::any_of(mapping.rules_.begin(), mapping.rules_.end(),
                                   [](const Rule& r) { return r.field == Field::Line; });
    const bool others = std::any_of(mapping.rules_.begin(), mapping.rules_.end(),
                                    [](const Rule& r) { return r.field != Field::Line; });
    if (mapping.rules_.empty())
        throw ColumnsError(QStringLiteral("--columns: no FIELD=COLUMN pair given"));
    if (lines && others)
        throw ColumnsError(QStringLiteral("--columns: line1 to line7 go with no other fields"));
    return mapping;
}

CsvColumns ColumnMapping::resolve(const QStringList& header, const QString& fileName,
                                  int headerLine) const
{
    ColumnsBuilder builder;
    for (const Rule& rule : rules_) {
        int column = -1;
        for (int i = 0; i < int(header.size()); ++i) {
            if (header[i].trimmed().compare(rule.column, Qt::CaseInsensitive) == 0) {
                column = i;
                break;
            }
        }
        if (column < 0)
            throw ContactsError(
                fileName, headerLine,
                QStringLiteral("the header row has no column \"%1\"").arg(rule.column));
        builder.assign(rule.group, rule.field, rule.order, column);
    }
    return builder.finish();
}

} // namespace contacts
