// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/BookLine.h"

#include "platform/core/Cp1252.h"

#include <algorithm>

namespace contacts {

namespace {

std::u16string_view utf16(QStringView text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
}

} // namespace

BookLine toBookLine(QStringView text)
{
    // ASCII and the rest of Latin-1 but its control characters, as most of an address is, are
    // their own bytes in Windows-1252.
    const auto isOwnByte = [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
    };
    if (std::all_of(text.begin(), text.end(), isOwnByte)) {
        BookLine line;
        line.bytes.resize(std::size_t(text.size()));
        std::transform(text.begin(), text.end(), line.bytes.begin(),
                       [](QChar c) { return char(c.unicode()); });
        return line;
    }
    // Below U+0300, where the combining marks begin, every text is composed already.
    QString normalized;
    QStringView composed = text;
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; })) {
        normalized = text.toString().normalized(QString::NormalizationForm_C);
        composed = normalized;
    }
    BookLine line{platform::encodeCp1252(utf16(composed)), {}};
    const auto questionMarks = std::count(line.bytes.begin(), line.bytes.end(), '?');
    if (questionMarks == composed.count(u'?'))
        return line;
    // Each character, a surrogate pair included, is one byte: walk both side by side.
    std::size_t byte = 0;
    for (qsizetype i = 0; i < composed.size(); ++byte) {
        const qsizetype width = composed[i].isHighSurrogate() && i + 1 < composed.size() &&
                                        composed[i + 1].isLowSurrogate()
                                    ? 2
                                    : 1;
        const QString character = composed.sliced(i, width).toString();
        if (line.bytes[byte] == '?' && character != u"?" && !line.replaced.contains(character))
            line.replaced.push_back(character);
        i += width;
    }
    return line;
}

QString fromBookLine(std::string_view bytes)
{
    const std::u16string text = platform::decodeCp1252(bytes);
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QStringList shownLines(const addressbook::TAddrRec& record)
{
    QStringList lines;
    for (const std::string& line : addressbook::RecordToLines(record))
        lines.push_back(fromBookLine(line));
    return lines;
}

} // namespace contacts
