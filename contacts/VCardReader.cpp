// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/VCardReader.h"

#include "contacts/ContactsError.h"
#include "contacts/VCardWriter.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace contacts {

namespace {

enum class Version { V21, V30, V40 };

bool same(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isEncodingName(QByteArrayView value)
{
    return same(value, "QUOTED-PRINTABLE") || same(value, "BASE64") || same(value, "8BIT") ||
           same(value, "7BIT");
}

// Views into the content line, which lives until the next one is read.
struct Param {
    // Empty for a bare 2.1 parameter such as HOME or QUOTED-PRINTABLE.
    QByteArrayView name;
    // Without the quotes around it.
    QByteArrayView value;
};

// One content line: [group "."] name *(";" param) ":" value. Names compare without regard to
// case.
struct Property {
    int line = 0;
    QByteArrayView group;
    QByteArrayView name;
    QVarLengthArray<Param, 8> params;
    QByteArrayView value;

    bool is(QByteArrayView wanted) const { return same(name, wanted); }

    const Param* param(QByteArrayView wanted) const
    {
        for (const Param& p : params) {
            if (same(p.name, wanted))
                return &p;
        }
        return nullptr;
    }

    QByteArrayView paramValue(QByteArrayView wanted) const
    {
        const Param* p = param(wanted);
        return p ? p->value : QByteArrayView();
    }

    QByteArrayView encoding() const
    {
        for (const Param& p : params) {
            if (same(p.name, "ENCODING") || (p.name.isEmpty() && isEncodingName(p.value)))
                return p.value;
        }
        return {};
    }

    bool quotedPrintable() const { return same(encoding(), "QUOTED-PRINTABLE"); }
    bool base64() const { return same(encoding(), "BASE64") || same(encoding(), "B"); }

    // TYPE=a,b, repeated TYPE parameters and 2.1's bare type names, in lower case, without
    // "pref".
    QStringList types() const
    {
        QStringList list;
        list.reserve(params.size());
        for (const Param& p : params) {
            QVarLengthArray<QByteArrayView, 4> values;
            if (same(p.name, "TYPE")) {
                qsizetype begin = 0;
                for (qsizetype comma; (comma = p.value.indexOf(',', begin)) >= 0; begin = comma + 1)
                    values.push_back(p.value.sliced(begin, comma - begin));
                values.push_back(p.value.sliced(begin));
            } else if (p.name.isEmpty() && !isEncodingName(p.value)) {
                values.push_back(p.value);
            }
            for (const QByteArrayView v : values) {
                const QString type = QString::fromUtf8(v).trimmed().toLower();
                if (!type.isEmpty() && type != u"pref" && !list.contains(type))
                    list.push_back(type);
            }
        }
        return list;
    }
};

QByteArrayView unquoted(QByteArrayView text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.sliced(1, text.size() - 2);
    return text;
}

// The group, name and parameters of a content line, without its value; `colon` is where the
// value begins.
std::optional<Property> parseHead(QByteArrayView text, int line, qsizetype& colon)
{
    QVarLengthArray<qsizetype, 8> semicolons;
    bool quoted = false;
    colon = -1;
    for (qsizetype i = 0; i < text.size() && colon < 0; ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ':')
            colon = i;
        else if (!quoted && c == ';')
            semicolons.push_back(i);
    }
    if (colon < 0)
        return std::nullopt;
    Property property;
    property.line = line;

    qsizetype begin = 0;
    for (qsizetype part = 0; part <= semicolons.size(); ++part) {
        const qsizetype end = part < semicolons.size() ? semicolons[part] : colon;
        const QByteArrayView token = text.sliced(begin, end - begin).trimmed();
        begin = end + 1;
        if (part == 0) {
            const qsizetype dot = token.indexOf('.');
            property.group = token.first(dot < 0 ? 0 : dot);
            property.name = token.sliced(dot + 1);
            continue;
        }
        const qsizetype equals = token.indexOf('=');
        if (equals < 0)
            property.params.push_back({{}, unquoted(token)});
        else
            property.params.push_back(
                {token.first(equals).trimmed(), unquoted(token.sliced(equals + 1).trimmed())});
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
        property->value = text.sliced(colon + 1);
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

// Calls `each(component, value)` for every value of a text (a view valid during the call), with
// the backslash escapes undone:
// "\n" and "\N" a line break, "\\", "\;" and "\," the character; a backslash before anything
// else stays. Unescaped ";" separates the components of a structured value and, where `lists`
// is set, unescaped "," the values of a component.
template <typename Each> void forEachValue(QStringView text, bool structured, bool lists, Each each)
{
    int component = 0;
    qsizetype begin = 0;
    // Only a value with an escape is built up; the others are one slice of the text.
    QString built;
    bool escaped = false;
    auto finishValue = [&](qsizetype end) {
        if (!escaped) {
            each(component, text.sliced(begin, end - begin));
            return;
        }
        built += text.sliced(begin, end - begin);
        each(component, QStringView(built));
        built.clear();
        escaped = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            built += text.sliced(begin, i - begin);
            escaped = true;
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'N')
                built += u'\n';
            else if (next == u'\\' || next == u';' || next == u',')
                built += next;
            else
                built += text.sliced(i, 2);
            ++i;
            begin = i + 1;
        } else if ((structured && c == u';') || (lists && c == u',')) {
            finishValue(i);
            if (c == u';')
                ++component;
            begin = i + 1;
        }
    }
    finishValue(text.size());
}

QString unescapeText(QStringView text)
{
    QString value;
    forEachValue(text, false, false, [&](int, QStringView v) { value = v.toString(); });
    return value;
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
    // The components but the street (index 2), each with its values joined by ", ".
    std::array<QString, 7> parts;
    QStringList street;
    int components = 0;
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
        std::vector<std::pair<QByteArray, QString>> countryCodes; // by group, from X-ABADR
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
    QString decodeParam(const Property& property, QByteArrayView value) const;
    [[noreturn]] void fail(int line, const QString& problem) const;

    QString fileName_;
    std::vector<QByteArrayView> lines_;
    std::size_t next_ = 0;
    std::size_t cards_ = 0;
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
        if (line.size() >= 11 && same(line.first(11), "BEGIN:VCARD"))
            ++cards_;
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
    QByteArray decoded;
    QByteArrayView bytes = property.value;
    if (property.quotedPrintable()) {
        decoded = decodeQuotedPrintable(bytes);
        bytes = decoded;
    }
    const QByteArray charset = property.param("CHARSET")
                                   ? property.paramValue("CHARSET").toByteArray()
                                   : QByteArray("UTF-8");
    QStringDecoder decoder = same(charset, "UTF-8") ? QStringDecoder(QStringDecoder::Utf8)
                                                    : QStringDecoder(charset.constData());
    if (!decoder.isValid())
        fail(property.line,
             QStringLiteral("unknown character set \"%1\"").arg(QString::fromLatin1(charset)));
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        fail(property.line, QStringLiteral("%1 holds bytes that are not valid %2")
                                .arg(QString::fromLatin1(property.name.toByteArray().toUpper()),
                                     QString::fromLatin1(charset)));
    return text;
}

QString VCardFileReader::decodeParam(const Property& property, QByteArrayView value) const
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(value);
    if (decoder.hasError())
        fail(property.line, QStringLiteral("a parameter of %1 holds bytes that are not valid UTF-8")
                                .arg(QString::fromLatin1(property.name.toByteArray().toUpper())));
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

QByteArray groupOf(const Property& property)
{
    return property.group.toByteArray().toLower();
}

void VCardFileReader::take(Card& card, const Property& property)
{
    if (property.is("VERSION")) {
        const QByteArrayView version = property.value.trimmed();
        card.version = version.startsWith('2')   ? Version::V21
                       : version.startsWith('4') ? Version::V40
                                                 : Version::V30;
    } else if (property.is("FN")) {
        if (!card.fullName)
            card.fullName = unescapeText(decodeValue(property));
    } else if (property.is("N")) {
        // Family; given; additional; prefixes; suffixes: written as prefix given additional
        // family suffix.
        std::array<QString, 5> parts;
        forEachValue(decodeValue(property), true, card.version != Version::V21,
                     [&](int c, QStringView value) {
                         value = value.trimmed();
                         if (c >= 5 || value.isEmpty())
                             return;
                         QString& part = parts[std::size_t(c)];
                         if (!part.isEmpty())
                             part += u' ';
                         part += value;
                     });
        card.nameFromParts =
            joinedNonEmpty({parts[3], parts[1], parts[2], parts[0], parts[4]}, QStringLiteral(" "));
    } else if (property.is("ORG")) {
        if (card.organisation.isEmpty())
            forEachValue(decodeValue(property), true, false, [&](int c, QStringView value) {
                if (c == 0)
                    card.organisation = value.toString();
            });
    } else if (property.is("ADR")) {
        AddressProperty address;
        address.group = groupOf(property);
        address.types = property.types();
        forEachValue(decodeValue(property), true, card.version != Version::V21,
                     [&](int c, QStringView value) {
                         address.components = std::max(address.components, c + 1);
                         if (c == 2) {
                             address.street.push_back(value.toString());
                         } else if (c < 7 && !value.isEmpty()) {
                             QString& part = address.parts[std::size_t(c)];
                             if (!part.isEmpty())
                                 part += QStringLiteral(", ");
                             part += value;
                         }
                     });
        if (const Param* label = property.param("LABEL")) {
            QString text = decodeParam(property, label->value);
            if (card.version == Version::V40)
                text = decodeCarets(text);
            if (!text.trimmed().isEmpty())
                address.label = unescapeText(text);
        }
        address.countryCode = decodeParam(property, property.paramValue("CC")).trimmed();
        card.addresses.push_back(std::move(address));
    } else if (property.is("LABEL")) {
        card.labels.push_back(
            {groupOf(property), property.types(), unescapeText(decodeValue(property))});
    } else if (property.is("X-ABADR")) {
        card.countryCodes.emplace_back(groupOf(property), decodeValue(property).trimmed());
    } else if (property.is("X-POSTWAIN-RECORD")) {
        // Blanks that folding leaves are not base64 and are passed over.
        card.record = QByteArray::fromBase64(property.value.toByteArray());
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

PostalAddress postalAddress(const AddressProperty& property, const QString& groupCountryCode)
{
    PostalAddress address;
    address.types = property.types;
    if (property.label)
        address.label = QStringList{*property.label};
    address.poBox = property.parts[0];
    address.extended = property.parts[1];
    address.street = property.street;
    address.locality = property.parts[3];
    address.region = property.parts[4];
    address.postcode = property.parts[5];
    address.country = property.parts[6];
    address.countryCode = !property.countryCode.isEmpty() ? property.countryCode : groupCountryCode;
    return address;
}

bool hasText(const AddressProperty& address)
{
    auto text = [](const QString& t) { return !t.trimmed().isEmpty(); };
    return (address.label && text(*address.label)) ||
           std::any_of(address.parts.begin(), address.parts.end(), text) ||
           std::any_of(address.street.begin(), address.street.end(), text);
}

// A vCard of this program's own export whose FN and ADR still say what the export wrote for its
// record, and that has no LABEL: nobody has changed the address since.
template <typename Card> bool unchangedSinceExport(const Card& card, const addressbook::TAddrRec& r)
{
    const ExportedFields fields = exportedFields(r);
    if (card.fullName.value_or(QString()) != fields.fullName || !card.labels.empty() ||
        card.addresses.size() != (fields.street ? 1u : 0u))
        return false;
    if (!fields.street)
        return true;
    const AddressProperty& address = card.addresses.front();
    return address.components >= 3 && address.street == QStringList{*fields.street} &&
           std::all_of(address.parts.begin(), address.parts.end(),
                       [](const QString& part) { return part.isEmpty(); }) &&
           !address.label;
}

template <typename Card> QString countryCodeOf(const Card& card, const QByteArray& group)
{
    for (const auto& [codeGroup, code] : card.countryCodes) {
        if (!group.isEmpty() && codeGroup == group)
            return code;
    }
    return {};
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
                postalAddress(property, countryCodeOf(card, property.group)));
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
    if (name.isEmpty() ||
        !std::strchr("BEVFNOALX", std::toupper(static_cast<unsigned char>(name[0]))))
        return false;
    static const QByteArrayView read[] = {
        "BEGIN", "END", "VERSION", "FN",      "N",
        "ORG",   "ADR", "LABEL",   "X-ABADR", "X-POSTWAIN-RECORD"};
    return std::any_of(std::begin(read), std::end(read),
                       [&](QByteArrayView known) { return same(name, known); });
}

bool is(const Property& property, QByteArrayView name, QByteArrayView value)
{
    return property.is(name) && same(property.value.trimmed(), value);
}

ContactFile VCardFileReader::read()
{
    ContactFile file;
    file.fileName = fileName_;
    file.contacts.reserve(cards_);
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
