// SPDX-License-Identifier: GPL-3.0-or-later
#include "addressbook/BookText.h"

#include "addressbook/AddrRec.h"
#include "platform/core/Cp1252.h"

#include <algorithm>
#include <array>

namespace addressbook {

namespace {

// Every byte stands for one character; a book's list of many thousand first lines is
// decoded through this table straight into its texts.
const std::array<char16_t, 256>& characterOfByte()
{
    static const std::array<char16_t, 256> table = [] {
        std::string bytes(256, '\0');
        for (int b = 0; b < 256; ++b)
            bytes[std::size_t(b)] = char(b);
        const std::u16string characters = platform::decodeCp1252(bytes);
        std::array<char16_t, 256> t{};
        std::copy(characters.begin(), characters.end(), t.begin());
        return t;
    }();
    return table;
}

} // namespace

std::string toBookText(const QString& text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    return platform::encodeCp1252(std::u16string_view(
        reinterpret_cast<const char16_t*>(composed.utf16()), std::size_t(composed.size())));
}

QString fromBookText(std::string_view bytes)
{
    const auto& table = characterOfByte();
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char b : bytes)
        *out++ = QChar(table[static_cast<unsigned char>(b)]);
    return text;
}

std::vector<std::string> toBookLines(const QStringList& lines)
{
    std::vector<std::string> bytes;
    bytes.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        bytes.push_back(toBookText(line));
    return bytes;
}

QStringList fromBookLines(const LineList& lines)
{
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        texts.push_back(fromBookText(lines[i]));
    return texts;
}

QStringList charactersOutsideBook(const QStringList& lines)
{
    QStringList outside;
    const qsizetype storedLines = std::min(lines.size(), qsizetype(addressbook::addrLineCount));
    for (qsizetype i = 0; i < storedLines; ++i) {
        const QList<uint> characters = lines[i].normalized(QString::NormalizationForm_C).toUcs4();
        const qsizetype stored =
            std::min(characters.size(), qsizetype(addressbook::AddrLine::capacity));
        for (qsizetype k = 0; k < stored; ++k) {
            const char32_t code = characters[k];
            const QString character = QString::fromUcs4(&code, 1);
            if (code != U'?' && toBookText(character) == "?" && !outside.contains(character))
                outside << character;
        }
    }
    return outside;
}

} // namespace addressbook
