// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/VCardReader.h"

#include "contacts/ContactsError.h"
#include "contacts/VCardWriter.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace contacts {

namespace {

enum class Version { V21, V30, V40 };

struct Param {
    // Upper case; empty for a bare 2.1 parameter such as HOME or QUOTED-PRINTABLE.
    QByteArray name;
    // Without the quotes around it.
    QByteArray value;
};

// One content line: [group "."] name *(";" param) ":" value.
struct Property {
    int line = 0;
    QByteArray group; // lower case
    QByteArray name;  // upper case
    std::vector<Param> params;
    QByteArray value;

    QByteArray param(QByteArrayView wanted) const
    {
        for (const Param& p : params) {
            if (p.name == wanted)
                return p.value;
        }
        return {};
    }

    QByteArray encoding() const
    {
        static const QByteArrayList bare = {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"};
        for (const Param& p : params) {
            if (p.name == "ENCODING")
                return p.value.toUpper();
            if (p.name.isEmpty() && bare.contains(p.value.toUpper()))
                return p.value.toUpper();
        }
        return {};
    }

    bool quotedPrintable() const { return encoding() == "QUOTED-PRINTABLE"; }
    bool base64() const { return encoding() == "BASE64" || encoding() == "B"; }

    // TYPE=a,b, repeated TYPE parameters and 2.1's bare type names, in lower case, without
    // "pref".
    QStringList types() const
    {
        static const QByteArrayList notTypes = {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"};
        QStringList list;
        for (const Param& p : params) {
            QByteArrayList values;
            if (p.name == "TYPE")
                values = p.value.split(',');
            else if (p.name.isEmpty() && !notTypes.contains(p.value.toUpper()))
                values = {p.value};
            for (const QByteArray& v : values) {
                const QString type = QString::fromUtf8(v).trimmed().toLower();
                if (!type.isEmpty() && type != u"pref" && !list.contains(type))
                    list.push_back(type);
            }
        }
        return list;
    }
};

QByteArray unquoted(QByteArrayView text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.sliced(1, text.size() - 2).toByteArray();
    return text.toByteArray();
}

// The positions of `separator` in `text` outside double quotes, up to the first `stop`.
std::vector<qsizetype> splitPoints(QByteArrayView text, char separator, char stop,
                                   qsizetype& stopAt)
{
    std::vector<qsizetype> points;
    bool quoted = false;
    stopAt = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == stop) {
            stopAt = i;
            break;
        } else if (!quoted && c == separator)
            points.push_back(i);
    }
    return points;
}

// The group, name and parameters of a content line, without its value; `colon` is where the
// value begins.
std::optional<Property> parseHead(QByteArrayView text, int line, qsizetype& colon)
{
    const std::vector<qsizetype> semicolons = splitPoints(text, ';', ':', colon);
    if (colon < 0)
        return std::nullopt;
    Property property;
    property.line = line;

    qsizetype begin = 0;
    for (std::size_t part = 0; part <= semicolons.size(); ++part) {
        const qsizetype end = part < semicolons.size() ? semicolons[part] : colon;
        const QByteArrayView token = text.sliced(begin, end - begin).trimmed();
        begin = end + 1;
        if (part == 0) {
            const qsizetype dot = token.indexOf('.');
            property.group = token.first(dot < 0 ? 0 : dot).toByteArray().toLower();
            property.name = token.sliced(dot + 1).toByteArray().toUpper();
            continue;
        }
        const qsizetype equals = token.indexOf('=');
        if (equals < 0)
            property.params.push_back({{}, unquoted(token)});
        else
            property.params.push_back({token.first(equals).trimmed().toByteArray().toUpper(),
                                       unquoted(token.sliced(equals + 1).trimmed())});
    }
    if (property.name.isEmpty())
        return std::nullopt;
    return property;
}

std::optional<Property> parseProperty(QByteArrayView text, int line)
{
    qsizetype colon = -1;
    std::optional<Property> property = parseHead(text, line, colon);
    if (property)
        property->value = text.sliced(colon + 1).toByteArray();
    return property;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Soft line breaks are already joined; "=" not followed by two hex digits stays as it is.
QByteArray decodeQuotedPrintable(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
            hexDigit(text[i + 2]) >= 0) {
            bytes.push_back(char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2])));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

// Undoes the backslash escapes: "\n" and "\N" a line break, "\\", "\;" and "\," the character;
// a backslash before anything else stays. Unescaped ";" separates the components of a
// structured value and, where `lists` is set, unescaped "," the values of a component.
std::vector<QStringList> splitValue(QStringView text, bool structured, bool lists)
{
    std::vector<QStringList> components(1, QStringList(QString()));
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        components.back().back() += text.sliced(runStart, end - runStart);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            flush(i);
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'N')
                components.back().back() += u'\n';
            else if (next == u'\\' || next == u';' || next == u',')
                components.back().back() += next;
            else
                components.back().back() += text.sliced(i, 2);
            ++i;
            runStart = i + 1;
        } else if (structured && c == u';') {
            flush(i);
            components.push_back(QStringList(QString()));
            runStart = i + 1;
        } else if (lists && c == u',') {
            flush(i);
            components.back().push_back(QString());
            runStart = i + 1;
        }
    }
    flush(text.size());
    return components;
}

QString unescapeText(QStringView text)
{
    return splitValue(text, false, false).front().front();
}

// RFC 6868's escapes in parameter values of vCard 4.0: ^n a line break, ^' a double quote,
// ^^ a caret.
QString decodeCarets(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'^' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'N' || next == u'\'' || next == u'^') {
                out += next == u'\'' ? u'"' : next == u'^' ? u'^' : u'\n';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

struct AddressProperty {
    QByteArray group;
    QStringList types;
    std::vector<QStringList> components;
    std::optional<QString> label; // vCard 4.0's LABEL parameter
    QString countryCode;
    bool labelled = false;
};

struct LabelProperty {
    QByteArray group;
    QStringList types;
    QString text;
};

class VCardFileReader {
public:
    VCardFileReader(QByteArrayView data, const QString& fileName);
    ContactFile read();

private:
    struct Card {
        int line = 0;
        Version version = Version::V30;
        std::optional<QString> fullName;
        QString nameFromParts;
        QString organisation;
        std::vector<AddressProperty> addresses;
        std::vector<LabelProperty> labels;
        QHash<QByteArray, QString> countryCodes; // by group, from X-ABADR
        std::optional<QByteArray> record;
    };

    struct LogicalLine {
        int line;
        // Into the file, or into joined_ when continuation lines were joined; valid until the
        // next call.
        QByteArrayView text;
    };

    LogicalLine nextLogicalLine(Version version);
    void take(Card& card, const Property& property);
    void finish(Card& card, ContactFile& file);
    QString decodeValue(const Property& property) const;
    QString decodeParam(const Property& property, const QByteArray& value) const;
    [[noreturn]] void fail(int line, const QString& problem) const;

    QString fileName_;
    std::vector<QByteArrayView> lines_;
    std::size_t next_ = 0;
    QByteArray joined_;
};

VCardFileReader::VCardFileReader(QByteArrayView data, const QString& fileName)
    : fileName_(fileName)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    qsizetype begin = 0;
    while (begin < data.size()) {
        qsizetype end = data.indexOf('\n', begin);
        if (end < 0)
            end = data.size();
        QByteArrayView line = data.sliced(begin, end - begin);
        if (line.endsWith('\r'))
            line.chop(1);
        lines_.push_back(line);
        begin = end + 1;
    }
}

void VCardFileReader::fail(int line, const QString& problem) const
{
    throw ContactsError(fileName_, line, problem);
}

bool isBlank(QByteArrayView line)
{
    return line.trimmed().isEmpty();
}

bool isBase64Text(QByteArrayView line)
{
    for (const char c : line) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=' ||
              c == ' ' || c == '\t'))
            return false;
    }
    return true;
}

// A content line with its continuation lines: folded lines, quoted-printable soft line breaks
// and, in 2.1, the unindented lines of a BASE64 value, which some phones write. Most lines have
// none, and are not copied.
VCardFileReader::LogicalLine VCardFileReader::nextLogicalLine(Version version)
{
    const QByteArrayView first = lines_[next_];
    LogicalLine logical{int(next_) + 1, first};
    ++next_;
    bool joined = false;
    auto join = [&](QByteArrayView head, QByteArrayView more) {
        if (!joined)
            joined_ = head.toByteArray();
        else
            joined_.truncate(head.size());
        joined_ += more;
        joined = true;
        logical.text = joined_;
    };
    auto head = [&]() {
        qsizetype colon = -1;
        return parseHead(logical.text, logical.line, colon);
    };
    while (next_ < lines_.size()) {
        const QByteArrayView following = lines_[next_];
        if (logical.text.endsWith('=') && head() && head()->quotedPrintable()) {
            join(logical.text.chopped(1), following);
        } else if (!following.isEmpty() && (following[0] == ' ' || following[0] == '\t')) {
            join(logical.text, version == Version::V21 ? following : following.sliced(1));
        } else if (version == Version::V21 && !isBlank(following) && isBase64Text(following) &&
                   head() && head()->base64()) {
            join(logical.text, following);
        } else {
            break;
        }
        ++next_;
    }
    return logical;
}

QString VCardFileReader::decodeValue(const Property& property) const
{
    const QByteArray bytes =
        property.quotedPrintable() ? decodeQuotedPrintable(property.value) : property.value;
    QByteArray charset = property.param("CHARSET");
    if (charset.isEmpty())
        charset = "UTF-8";
    QStringDecoder decoder = charset.compare("UTF-8", Qt::CaseInsensitive) == 0
                                 ? QStringDecoder(QStringDecoder::Utf8)
                                 : QStringDecoder(charset.constData());
    if (!decoder.isValid())
        fail(property.line,
             QStringLiteral("unknown character set \"%1\"").arg(QString::fromLatin1(charset)));
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        fail(property.line,
             QStringLiteral("%1 holds bytes that are not valid %2")
                 .arg(QString::fromLatin1(property.name), QString::fromLatin1(charset)));
    return text;
}

QString VCardFileReader::decodeParam(const Property& property, const QByteArray& value) const
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(value);
    if (decoder.hasError())
        fail(property.line, QStringLiteral("a parameter of %1 holds bytes that are not valid UTF-8")
                                .arg(QString::fromLatin1(property.name)));
    return text;
}

QString joinedNonEmpty(const QStringList& parts, const QString& separator)
{
    QStringList present;
    for (const QString& part : parts) {
        if (!part.trimmed().isEmpty())
            present.push_back(part.trimmed());
    }
    return present.join(separator);
}

void VCardFileReader::take(Card& card, const Property& property)
{
    const QByteArray& name = property.name;
    if (name == "VERSION") {
        const QByteArray version = property.value.trimmed();
        card.version = version.startsWith('2')   ? Version::V21
                       : version.startsWith('4') ? Version::V40
                                                 : Version::V30;
    } else if (name == "FN") {
        if (!card.fullName)
            card.fullName = unescapeText(decodeValue(property));
    } else if (name == "N") {
        const auto parts = splitValue(decodeValue(property), true, card.version != Version::V21);
        // Family; given; additional; prefixes; suffixes: written as prefix given additional
        // family suffix.
        QStringList ordered;
        for (const std::size_t i : {3, 1, 2, 0, 4}) {
            if (i < parts.size())
                ordered.push_back(parts[i].join(u' '));
        }
        card.nameFromParts = joinedNonEmpty(ordered, QStringLiteral(" "));
    } else if (name == "ORG") {
        if (card.organisation.isEmpty())
            card.organisation = splitValue(decodeValue(property), true, false).front().front();
    } else if (name == "ADR") {
        AddressProperty address;
        address.group = property.group;
        address.types = property.types();
        address.components = splitValue(decodeValue(property), true, card.version != Version::V21);
        if (const QByteArray label = property.param("LABEL"); !label.isNull()) {
            QString text = decodeParam(property, label);
            if (card.version == Version::V40)
                text = decodeCarets(text);
            address.label = unescapeText(text);
        }
        address.countryCode = decodeParam(property, property.param("CC")).trimmed();
        card.addresses.push_back(std::move(address));
    } else if (name == "LABEL") {
        card.labels.push_back(
            {property.group, property.types(), unescapeText(decodeValue(property))});
    } else if (name == "X-ABADR") {
        card.countryCodes.insert(property.group, decodeValue(property).trimmed());
    } else if (name == "X-POSTWAIN-RECORD") {
        card.record = QByteArray::fromBase64(property.value.simplified().replace(' ', ""));
    }
}

// Each LABEL goes to the ADR of its group, else to one with the same types, else to one that
// shares a type; the index of that ADR, or -1.
int addressForLabel(const LabelProperty& label, std::vector<AddressProperty>& addresses)
{
    auto free = [](const AddressProperty& a) { return !a.labelled && !a.label; };
    auto sameTypes = [&](const AddressProperty& a) {
        return a.types.size() == label.types.size() &&
               std::all_of(a.types.begin(), a.types.end(),
                           [&](const QString& t) { return label.types.contains(t); });
    };
    auto sharedType = [&](const AddressProperty& a) {
        return std::any_of(a.types.begin(), a.types.end(),
                           [&](const QString& t) { return label.types.contains(t); });
    };
    const std::function<bool(const AddressProperty&)> tests[] = {
        [&](const AddressProperty& a) { return !label.group.isEmpty() && a.group == label.group; },
        sameTypes,
        sharedType,
    };
    for (const auto& test : tests) {
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            if (free(addresses[i]) && test(addresses[i]))
                return int(i);
        }
    }
    return -1;
}

QString component(const AddressProperty& address, std::size_t index)
{
    return index < address.components.size() ? address.components[index].join(QStringLiteral(", "))
                                             : QString();
}

PostalAddress postalAddress(const AddressProperty& property, const QString& groupCountryCode)
{
    PostalAddress address;
    address.types = property.types;
    if (property.label)
        address.label = QStringList{*property.label};
    address.poBox = component(property, 0);
    address.extended = component(property, 1);
    if (property.components.size() > 2)
        address.street = property.components[2];
    address.locality = component(property, 3);
    address.region = component(property, 4);
    address.postcode = component(property, 5);
    address.country = component(property, 6);
    address.countryCode = !property.countryCode.isEmpty() ? property.countryCode : groupCountryCode;
    return address;
}

bool hasText(const AddressProperty& address)
{
    if (address.label && !address.label->trimmed().isEmpty())
        return true;
    for (const QStringList& values : address.components) {
        for (const QString& value : values) {
            if (!value.trimmed().isEmpty())
                return true;
        }
    }
    return false;
}

// A vCard of this program's own export whose FN and ADR still say what the export wrote for its
// record, and that has no LABEL: nobody has changed the address since.
template <typename Card> bool unchangedSinceExport(const Card& card, const addressbook::TAddrRec& r)
{
    const ExportedFields fields = exportedFields(r);
    if (card.fullName.value_or(QString()) != fields.fullName)
        return false;
    if (!card.labels.empty())
        return false;
    if (card.addresses.size() != (fields.street ? 1u : 0u))
        return false;
    if (!fields.street)
        return true;
    const AddressProperty& address = card.addresses.front();
    for (std::size_t i = 0; i < address.components.size(); ++i) {
        const QString text = address.components[i].join(u',');
        if (text != (i == 2 ? *fields.street : QString()))
            return false;
    }
    return address.components.size() > 2 && !address.label;
}

void VCardFileReader::finish(Card& card, ContactFile& file)
{
    Contact contact;
    contact.line = card.line;
    const QString fullName = card.fullName.value_or(QString()).trimmed();
    contact.name = fullName.isEmpty() ? card.nameFromParts : fullName;
    contact.organisation = card.organisation;

    if (card.record && card.record->size() == qsizetype(sizeof(addressbook::TAddrRec))) {
        addressbook::TAddrRec record;
        std::memcpy(&record, card.record->constData(), sizeof record);
        if (unchangedSinceExport(card, record)) {
            contact.record = record;
            file.contacts.push_back(std::move(contact));
            return;
        }
    }

    std::vector<PostalAddress> standalone;
    for (const LabelProperty& label : card.labels) {
        if (label.text.trimmed().isEmpty())
            continue;
        if (const int i = addressForLabel(label, card.addresses); i >= 0) {
            card.addresses[std::size_t(i)].label = label.text;
            card.addresses[std::size_t(i)].labelled = true;
        } else {
            PostalAddress address;
            address.types = label.types;
            address.label = QStringList{label.text};
            standalone.push_back(std::move(address));
        }
    }
    for (const AddressProperty& property : card.addresses) {
        if (hasText(property))
            contact.addresses.push_back(
                postalAddress(property, card.countryCodes.value(property.group)));
    }
    contact.addresses.insert(contact.addresses.end(), standalone.begin(), standalone.end());

    if (contact.addresses.empty())
        ++file.skipped;
    else
        file.contacts.push_back(std::move(contact));
}

// The name of a content line, without its group.
QByteArrayView nameOf(QByteArrayView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != ';' && text[end] != ':')
        ++end;
    const QByteArrayView name = text.first(end);
    return name.sliced(name.indexOf('.') + 1).trimmed();
}

// The properties that make a record, and those that begin and end a vCard; the others are
// passed over unparsed.
bool isRead(QByteArrayView name)
{
    static const QByteArrayView read[] = {
        "BEGIN", "END", "VERSION", "FN",      "N",
        "ORG",   "ADR", "LABEL",   "X-ABADR", "X-POSTWAIN-RECORD"};
    return std::any_of(std::begin(read), std::end(read), [&](QByteArrayView known) {
        return name.compare(known, Qt::CaseInsensitive) == 0;
    });
}

bool is(const Property& property, QByteArrayView name, QByteArrayView value)
{
    return property.name == name &&
           property.value.trimmed().compare(value, Qt::CaseInsensitive) == 0;
}

ContactFile VCardFileReader::read()
{
    ContactFile file;
    file.fileName = fileName_;
    std::optional<Card> card;
    // vCards inside a vCard (2.1's AGENT) are part of it, not contacts of their own.
    int nested = 0;
    while (next_ < lines_.size()) {
        if (isBlank(lines_[next_])) {
            ++next_;
            continue;
        }
        const LogicalLine logical = nextLogicalLine(card ? card->version : Version::V30);
        if (card && !isRead(nameOf(logical.text))) {
            if (!logical.text.contains(':'))
                fail(logical.line, QStringLiteral("this line of a vCard has no \":\" between "
                                                  "its name and its value"));
            continue;
        }
        const std::optional<Property> property = parseProperty(logical.text, logical.line);
        if (!card) {
            if (property && is(*property, "BEGIN", "VCARD")) {
                card.emplace();
                card->line = logical.line;
            } else if (property && is(*property, "END", "VCARD")) {
                fail(logical.line, QStringLiteral("END:VCARD without a BEGIN:VCARD before it"));
            } else {
                fail(logical.line, QStringLiteral("this is not part of a vCard, which begins "
                                                  "with BEGIN:VCARD"));
            }
            continue;
        }
        if (!property)
            fail(logical.line, QStringLiteral("this line of a vCard has no \":\" between its "
                                              "name and its value"));
        if (is(*property, "BEGIN", "VCARD")) {
            ++nested;
        } else if (is(*property, "END", "VCARD")) {
            if (nested > 0) {
                --nested;
            } else {
                finish(*card, file);
                card.reset();
            }
        } else if (nested == 0) {
            take(*card, *property);
        }
    }
    if (card)
        fail(card->line, QStringLiteral("the vCard begun here breaks off: the file ends at line "
                                        "%1 without its END:VCARD")
                             .arg(lines_.size()));
    return file;
}

} // namespace

ContactFile readVCards(QByteArrayView data, const QString& fileName)
{
    return VCardFileReader(data, fileName).read();
}

} // namespace contacts
