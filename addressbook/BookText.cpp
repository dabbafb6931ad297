#include "addressbook/BookText.h"

#include "platform/core/Cp1252.h"

std::string toBookText(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    return platform::encodeCp1252(std::u16string_view(
        reinterpret_cast<const char16_t*>(composed.utf16()), std::size_t(composed.size())));
}

QString fromBookText(const std::string& bytes) {
    const std::u16string text = platform::decodeCp1252(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::vector<std::string> toBookLines(const QStringList& lines) {
    std::vector<std::string> bytes;
    bytes.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        bytes.push_back(toBookText(line));
    return bytes;
}

QStringList fromBookLines(const std::vector<std::string>& lines) {
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    for (const std::string& line : lines)
        texts.push_back(fromBookText(line));
    return texts;
}
