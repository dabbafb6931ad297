// SPDX-License-Identifier: GPL-3.0-or-later
#include "contacts/CsvTable.h"

#include "contacts/ContactsError.h"

#include <array>

namespace contacts {

namespace {

QChar detectSeparator(QStringView text)
{
    const std::array<QChar, 3> candidates = {u',', u';', u'\t'};
    std::array<int, 3> counts{};
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (!quoted && c == candidates[i])
                ++counts[i];
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    return candidates[best];
}

class CsvParser {
public:
    CsvParser(QStringView text, const QString& fileName)
        : text_(text)
        , fileName_(fileName)
        , separator_(detectSeparator(text))
    {
    }

    CsvTable read()
    {
        CsvTable table;
        table.separator = separator_;
        bool haveHeader = false;
        while (i_ < text_.size()) {
            if (atLineEnd()) {
                skipLineEnd();
                continue;
            }
            CsvRow row{line_, readFields()};
            if (i_ < text_.size())
                skipLineEnd();
            if (!haveHeader) {
                table.header = std::move(row);
                haveHeader = true;
            } else {
                table.rows.push_back(std::move(row));
            }
        }
        if (!haveHeader)
            throw ContactsError(fileName_, 0,
                                QStringLiteral("the file is empty; a CSV file of contacts begins "
                                               "with a header row that names its columns"));
        return table;
    }

private:
    bool atLineEnd() const { return text_[i_] == u'\n' || text_[i_] == u'\r'; }

    void skipLineEnd()
    {
        if (text_[i_] == u'\r' && i_ + 1 < text_.size() && text_[i_ + 1] == u'\n')
            ++i_;
        ++i_;
        ++line_;
    }

    QStringList readFields()
    {
        QStringList fields;
        for (;;) {
            fields.push_back(readField());
            if (i_ < text_.size() && text_[i_] == separator_) {
                ++i_;
                continue;
            }
            return fields;
        }
    }

    QString readField()
    {
        QString field;
        if (i_ < text_.size() && text_[i_] == u'"')
            field = readQuoted();
        const qsizetype begin = i_;
        while (i_ < text_.size() && text_[i_] != separator_ && !atLineEnd())
            ++i_;
        field += text_.sliced(begin, i_ - begin);
        return field;
    }

    QString readQuoted()
    {
        const int begun = line_;
        QString field;
        ++i_;
        for (;;) {
            if (i_ >= text_.size())
                throw ContactsError(fileName_, begun,
                                    QStringLiteral("the quoted field begun here is never closed: "
                                                   "a closing \" is missing"));
            const QChar c = text_[i_];
            if (c == u'"') {
                if (i_ + 1 < text_.size() && text_[i_ + 1] == u'"') {
                    field += u'"';
                    i_ += 2;
                    continue;
                }
                ++i_;
                return field;
            }
            // Line breaks inside the field stay as they are; CRLF counts as one line.
            if (c == u'\n' || (c == u'\r' && !(i_ + 1 < text_.size() && text_[i_ + 1] == u'\n')))
                ++line_;
            field += c;
            ++i_;
        }
    }

    QStringView text_;
    QString fileName_;
    QChar separator_;
    qsizetype i_ = 0;
    int line_ = 1;
};

} // namespace

CsvTable readCsvTable(QStringView text, const QString& fileName)
{
    return CsvParser(text, fileName).read();
}

} // namespace contacts
