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
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace contacts {

namespace {

enum class Version { V21, V30, V40 };

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Names and parameters are ASCII, compared without regard to case.
bool same(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

bool isEncodingName(QByteArrayView value)
{
    return same(value, "QUOTED-PRINTABLE") || same(value, "BASE64") || same(value, "8BIT") ||
           same(value, "7BIT");
}

// The properties that make a record, and those that begin and end a vCard; the others are
// passed over unparsed.
enum class Name { Other, Begin, End, Version, FN, N, Org, Adr, Label, XAbAdr, XPostwainRecord };

struct KnownName {
    QByteArrayView text;
    Name name;
};

constexpr KnownName knownNames[] = {
    {"BEGIN", Name::Begin},
    {"END", Name::End},
    {"VERSION", Name::Version},
    {"FN", Name::FN},
    {"N", Name::N},
    {"ORG", Name::Org},
    {"ADR", Name::Adr},
    {"LABEL", Name::Label},
    {"X-ABADR", Name::XAbAdr},
    {"X-POSTWAIN-RECORD", Name::XPostwainRecord},
};

Name nameKind(QByteArrayView name)
{
    if (name.isEmpty())
        return Name::Other;
    const char first = upper(name.front());
    for (const KnownName& known : knownNames) {
        if (known.text.front() == first && same(name, known.text))
            return known.name;
    }
    return Name::Other;
}

bool isBlankByte(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The view without the blanks at either end, as QByteArrayView::trimmed, without a call.
QByteArrayView trimmedBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankByte(text[begin]))
        ++begin;
    while (end > begin && isBlankByte(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// Where `c` first stands in a short text, or -1.
qsizetype indexOf(QByteArrayView text, char c)
{
    const auto at = std::find(text.begin(), text.end(), c);
    return at == text.end() ? -1 : at - text.begin();
}

bool isAscii(QByteArrayView bytes)
{
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// A type as the file gives it, trimmed and in lower case.
QString typeName(QByteArrayView bytes)
{
    bytes = trimmedBlanks(bytes);
    if (!isAscii(bytes))
        return QString::fromUtf8(bytes).trimmed().toLower();
    QString type(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        type[i] = QLatin1Char(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return type;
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
    Name kind = Name::Other;
    QVarLengthArray<Param, 8> params;
    QByteArrayView value;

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
                if (same(v.trimmed(), "pref"))
                    continue;
                QString type = typeName(v);
                if (!type.isEmpty() && !list.contains(type))
                    list.push_back(std::move(type));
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

// The group, name and parameters of a content line into `property`, without its value and its
// kind of name; `colon` is where the value begins. False for a line that is no property.
bool parseHead(QByteArrayView text, int line, Property& property, qsizetype& colon)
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
        return false;
    property.line = line;
    property.params.clear();

    qsizetype begin = 0;
    for (qsizetype part = 0; part <= semicolons.size(); ++part) {
        const qsizetype end = part < semicolons.size() ? semicolons[part] : colon;
        const QByteArrayView token = trimmedBlanks(text.sliced(begin, end - begin));
        begin = end + 1;
        if (part == 0) {
            const qsizetype dot = indexOf(token, '.');
            property.group = token.first(dot < 0 ? 0 : dot);
            property.name = token.sliced(dot + 1);
            continue;
        }
        const qsizetype equals = indexOf(token, '=');
        if (equals < 0)
            property.params.push_back({{}, unquoted(token)});
        else
            property.params.push_back({trimmedBlanks(token.first(equals)),
                                       unquoted(trimmedBlanks(token.sliced(equals + 1)))});
    }
    return !property.name.isEmpty();
}

// The whole content line into `property`, whose name is of the kind given; false for a line
// that is no property.
bool parseProperty(QByteArrayView text, int line, Name kind, Property& property)
{
    qsizetype colon = -1;
    if (!parseHead(text, line, property, colon))
        return false;
    property.value = text.sliced(colon + 1);
    property.kind = kind;
    return true;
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

QString unescapeText(const QString& text)
{
    if (!text.contains(u'\\'))
        return text;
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

// Groups are short ASCII names ("item1"), kept in lower case.
using Group = std::string;

struct AddressProperty {
    Group group;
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
    Group group;
    QStringList types;
    QString text;
};

// The lines of a file, one at a time: the current one without its line end, and its number.
class LineCursor {
public:
    LineCursor(QByteArrayView data, int firstLine)
        : data_(data)
        , number_(firstLine)
    {
        load();
    }
    bool atEnd() const { return begin_ >= data_.size(); }
    QByteArrayView current() const { return current_; }
    // The number of the current line, counted from 1; at the end, one past the last line.
    int number() const { return number_; }
    void next()
    {
        begin_ = end_;
        ++number_;
        load();
    }

private:
    void load()
    {
        if (atEnd())
            return;
        qsizetype end = data_.indexOf('\n', begin_);
        if (end < 0)
            end = data_.size();
        current_ = data_.sliced(begin_, end - begin_);
        if (current_.endsWith('\r'))
            current_.chop(1);
        end_ = end + 1;
    }

    QByteArrayView data_;
    QByteArrayView current_;
    qsizetype begin_ = 0;
    qsizetype end_ = 0;
    int number_;
};

class VCardFileReader {
public:
    VCardFileReader(QByteArrayView data, const QString& fileName, int firstLine);
    // Hands each contact with a postal address to `sink`; the number of contacts without one.
    int read(ContactSink& sink);

private:
    struct Card {
        int line = 0;
        Version version = Version::V30;
        std::optional<QString> fullName;
        // N as it stands, without its escapes undone.
        QString structuredName;
        // The version read before it, by which its lists are split, as for ADR.
        Version structuredNameVersion = Version::V30;
        QString organisation;
        std::vector<AddressProperty> addresses;
        std::vector<LabelProperty> labels;
        std::vector<std::pair<Group, QString>> countryCodes; // by group, from X-ABADR
        std::optional<QByteArray> record;

        // Empty again for the next vCard; the lists keep their room.
        void clear(int beginsAt)
        {
            line = beginsAt;
            version = Version::V30;
            fullName.reset();
            structuredName.clear();
            structuredNameVersion = Version::V30;
            organisation.clear();
            addresses.clear();
            labels.clear();
            countryCodes.clear();
            record.reset();
        }
    };

    struct LogicalLine {
        int line;
        // Into the file, or into joined_ when continuation lines were joined; valid until the
        // next call.
        QByteArrayView text;
    };

    LogicalLine nextLogicalLine(Version version);
    void take(Card& card, const Property& property);
    // The contact of a vCard, or none when it has no postal address.
    std::optional<Contact> finish(Card& card);
    QString decodeValue(const Property& property) const;
    QString decodeParam(const Property& property, QByteArrayView value) const;
    [[noreturn]] void fail(int line, const QString& problem) const;

    QString fileName_;
    QByteArrayView data_;
    LineCursor lines_;
    QByteArray joined_;
};

QByteArrayView withoutBom(QByteArrayView data)
{
    return data.startsWith("\xEF\xBB\xBF") ? data.sliced(3) : data;
}

VCardFileReader::VCardFileReader(QByteArrayView data, const QString& fileName, int firstLine)
    : fileName_(fileName)
    , data_(withoutBom(data))
    , lines_(data_, firstLine)
{
}

void VCardFileReader::fail(int line, const QString& problem) const
{
    throw ContactsError(fileName_, line, problem);
}

bool isBlank(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), isBlankByte);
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
    LogicalLine logical{lines_.number(), lines_.current()};
    lines_.next();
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
    Property head;
    auto hasHead = [&]() {
        qsizetype colon = -1;
        return parseHead(logical.text, logical.line, head, colon);
    };
    while (!lines_.atEnd()) {
        const QByteArrayView following = lines_.current();
        if (logical.text.endsWith('=') && hasHead() && head.quotedPrintable()) {
            join(logical.text.chopped(1), following);
        } else if (!following.isEmpty() && (following[0] == ' ' || following[0] == '\t')) {
            join(logical.text, version == Version::V21 ? following : following.sliced(1));
        } else if (version == Version::V21 && !isBlank(following) && isBase64Text(following) &&
                   hasHead() && head.base64()) {
            join(logical.text, following);
        } else {
            break;
        }
        lines_.next();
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
    const Param* charsetParam = property.param("CHARSET");
    const QByteArray charset = charsetParam ? charsetParam->value.toByteArray() : QByteArray();
    const bool utf8 = !charsetParam || same(charset, "UTF-8");
    // Most values are ASCII, which needs no decoder, and most others valid UTF-8, which Qt's
    // own conversion takes; only text with a replacement character after it may be invalid.
    if (utf8 && isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (utf8) {
        QString text = QString::fromUtf8(bytes);
        if (!text.contains(QChar::ReplacementCharacter))
            return text;
    }
    QStringDecoder decoder =
        utf8 ? QStringDecoder(QStringDecoder::Utf8) : QStringDecoder(charset.constData());
    if (!decoder.isValid())
        fail(property.line,
             QStringLiteral("unknown character set \"%1\"").arg(QString::fromLatin1(charset)));
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        fail(property.line,
             QStringLiteral("%1 holds bytes that are not valid %2")
                 .arg(QString::fromLatin1(property.name.toByteArray().toUpper()),
                      charsetParam ? QString::fromLatin1(charset) : QStringLiteral("UTF-8")));
    return text;
}

QString VCardFileReader::decodeParam(const Property& property, QByteArrayView value) const
{
    if (isAscii(value))
        return QString::fromLatin1(value);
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

Group groupOf(const Property& property)
{
    Group group(property.group.begin(), property.group.end());
    std::transform(group.begin(), group.end(), group.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    return group;
}

void VCardFileReader::take(Card& card, const Property& property)
{
    switch (property.kind) {
    case Name::Version: {
        const QByteArrayView version = property.value.trimmed();
        card.version = version.startsWith('2')   ? Version::V21
                       : version.startsWith('4') ? Version::V40
                                                 : Version::V30;
        break;
    }
    case Name::FN:
        if (!card.fullName)
            card.fullName = unescapeText(decodeValue(property));
        break;
    case Name::N:
        // Read into the name only when the vCard has no FN.
        card.structuredName = decodeValue(property);
        card.structuredNameVersion = card.version;
        break;
    case Name::Org:
        if (card.organisation.isEmpty())
            forEachValue(decodeValue(property), true, false, [&](int c, QStringView value) {
                if (c == 0)
                    card.organisation = value.toString();
            });
        break;
    case Name::Adr: {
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
        break;
    }
    case Name::Label:
        card.labels.push_back(
            {groupOf(property), property.types(), unescapeText(decodeValue(property))});
        break;
    case Name::XAbAdr:
        card.countryCodes.emplace_back(groupOf(property), decodeValue(property).trimmed());
        break;
    case Name::XPostwainRecord:
        // Blanks that folding leaves are not base64 and are passed over.
        card.record = QByteArray::fromBase64(property.value.toByteArray());
        break;
    case Name::Other:
    case Name::Begin:
    case Name::End:
        break;
    }
}

// The name from N: family; given; additional; prefixes; suffixes, written as prefix given
// additional family suffix.
QString nameFromParts(const QString& value, Version version)
{
    std::array<QString, 5> parts;
    forEachValue(value, true, version != Version::V21, [&](int c, QStringView part) {
        part = part.trimmed();
        if (c >= 5 || part.isEmpty())
            return;
        QString& text = parts[std::size_t(c)];
        if (!text.isEmpty())
            text += u' ';
        text += part;
    });
    return joinedNonEmpty({parts[3], parts[1], parts[2], parts[0], parts[4]}, QStringLiteral(" "));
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
        [&](const AddressProperty& a) { return !label.group.empty() && a.group == label.group; },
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

// The address of an ADR, whose texts it takes over.
PostalAddress postalAddress(AddressProperty&& property, const QString& groupCountryCode)
{
    PostalAddress address;
    address.types = std::move(property.types);
    if (property.label)
        address.label = QStringList{std::move(*property.label)};
    address.poBox = std::move(property.parts[0]);
    address.extended = std::move(property.parts[1]);
    address.street = std::move(property.street);
    address.locality = std::move(property.parts[3]);
    address.region = std::move(property.parts[4]);
    address.postcode = std::move(property.parts[5]);
    address.country = std::move(property.parts[6]);
    address.countryCode =
        !property.countryCode.isEmpty() ? std::move(property.countryCode) : groupCountryCode;
    return address;
}

bool hasText(const AddressProperty& address)
{
    auto text = [](const QString& t) { return !QStringView(t).trimmed().isEmpty(); };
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

template <typename Card> QString countryCodeOf(const Card& card, const Group& group)
{
    for (const auto& [codeGroup, code] : card.countryCodes) {
        if (!group.empty() && codeGroup == group)
            return code;
    }
    return {};
}

std::optional<Contact> VCardFileReader::finish(Card& card)
{
    Contact contact;
    contact.line = card.line;
    const QString fullName = card.fullName.value_or(QString()).trimmed();
    contact.name = fullName.isEmpty()
                       ? nameFromParts(card.structuredName, card.structuredNameVersion)
                       : fullName;
    contact.organisation = std::move(card.organisation);

    if (card.record && card.record->size() == qsizetype(sizeof(addressbook::TAddrRec))) {
        addressbook::TAddrRec record;
        std::memcpy(&record, card.record->constData(), sizeof record);
        if (unchangedSinceExport(card, record)) {
            contact.record = record;
            return contact;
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
    contact.addresses.reserve(card.addresses.size() + standalone.size());
    for (AddressProperty& property : card.addresses) {
        if (hasText(property))
            contact.addresses.push_back(
                postalAddress(std::move(property), countryCodeOf(card, property.group)));
    }
    std::move(standalone.begin(), standalone.end(), std::back_inserter(contact.addresses));

    if (contact.addresses.empty())
        return std::nullopt;
    return contact;
}

// The name of a content line, without its group.
QByteArrayView nameOf(QByteArrayView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != ';' && text[end] != ':')
        ++end;
    const QByteArrayView name = text.first(end);
    return trimmedBlanks(name.sliced(indexOf(name, '.') + 1));
}

bool is(const Property& property, Name name, QByteArrayView value)
{
    return property.kind == name && same(trimmedBlanks(property.value), value);
}

// The number of times `text` stands in `data`.
std::size_t occurrences(QByteArrayView data, QByteArrayView text)
{
    std::size_t count = 0;
    const char* end = data.data() + data.size();
    for (const char* at = data.data();
         (at = static_cast<const char*>(::memmem(at, std::size_t(end - at), text.data(),
                                                 std::size_t(text.size())))) != nullptr;
         at += text.size())
        ++count;
    return count;
}

int VCardFileReader::read(ContactSink& sink)
{
    // As contact programs write it; a vCard in another case is still read, only not counted.
    sink.expect(occurrences(data_, "BEGIN:VCARD"));
    int skipped = 0;
    // The vCard being read, when there is one; one object for all of them.
    Card current;
    Card* card = nullptr;
    // The content line being read, one object for all of them.
    Property property;
    // vCards inside a vCard (2.1's AGENT) are part of it, not contacts of their own.
    int nested = 0;
    while (!lines_.atEnd()) {
        if (isBlank(lines_.current())) {
            lines_.next();
            continue;
        }
        const LogicalLine logical = nextLogicalLine(card ? card->version : Version::V30);
        const Name kind = nameKind(nameOf(logical.text));
        if (card && kind == Name::Other) {
            if (!logical.text.contains(':'))
                fail(logical.line, QStringLiteral("this line of a vCard has no \":\" between "
                                                  "its name and its value"));
            continue;
        }
        const bool parsed = parseProperty(logical.text, logical.line, kind, property);
        if (!card) {
            if (parsed && is(property, Name::Begin, "VCARD")) {
                current.clear(logical.line);
                card = &current;
            } else if (parsed && is(property, Name::End, "VCARD")) {
                fail(logical.line, QStringLiteral("END:VCARD without a BEGIN:VCARD before it"));
            } else {
                fail(logical.line, QStringLiteral("this is not part of a vCard, which begins "
                                                  "with BEGIN:VCARD"));
            }
            continue;
        }
        if (!parsed)
            fail(logical.line, QStringLiteral("this line of a vCard has no \":\" between its "
                                              "name and its value"));
        if (is(property, Name::Begin, "VCARD")) {
            ++nested;
        } else if (is(property, Name::End, "VCARD")) {
            if (nested > 0) {
                --nested;
            } else {
                if (std::optional<Contact> contact = finish(*card))
                    sink.take(std::move(*contact));
                else
                    ++skipped;
                card = nullptr;
            }
        } else if (nested == 0) {
            take(*card, property);
        }
    }
    if (card)
        fail(card->line, QStringLiteral("the vCard begun here breaks off: the file ends at line "
                                        "%1 without its END:VCARD")
                             .arg(lines_.number() - 1));
    return skipped;
}

} // namespace

int readVCards(QByteArrayView data, const QString& fileName, ContactSink& sink, int firstLine)
{
    return VCardFileReader(data, fileName, firstLine).read(sink);
}

ContactFile readVCards(QByteArrayView data, const QString& fileName)
{
    return collectContacts(fileName,
                           [&](ContactSink& sink) { return readVCards(data, fileName, sink); });
}

} // namespace contacts
