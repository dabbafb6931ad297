// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/BookChoice.h"

#include "addressbook/AddrBook.h"
#include "batch/BatchError.h"

#include <algorithm>
#include <array>

namespace batch {

namespace {

struct NamedBook {
    const char* name;
    BookChoice book;
};

constexpr std::array<NamedBook, 2> books{{
    {"recipients", {FileRole::RecipientBook, "Address (Record #"}},
    {"return", {FileRole::ReturnBook, "Return Address (Record #"}},
}};

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0);
}

} // namespace

BookChoice bookOption(const QCommandLineParser& options, const QString& option)
{
    if (!options.isSet(option))
        return books.front().book;
    const QString value = options.value(option).trimmed();
    for (const NamedBook& named : books) {
        if (value.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0)
            return named.book;
    }
    usageError(QStringLiteral("--%1 \"%2\": choose recipients (%3) or return (%4)")
                   .arg(option, options.value(option), fileNameOf(FileRole::RecipientBook),
                        fileNameOf(FileRole::ReturnBook)));
}

QString bookOptionHelp(const char* what)
{
    return QStringLiteral("The book %1: recipients (%2) or return (%3). Default: recipients.")
        .arg(QString::fromLatin1(what), fileNameOf(FileRole::RecipientBook),
             fileNameOf(FileRole::ReturnBook));
}

QString shownOnTerminal(QString text)
{
    std::replace_if(text.begin(), text.end(), isControl, QChar(u' '));
    return text;
}

void requireBook(const BookChoice& book)
{
    const bool exists = onBook(book, [&] { return addressbook::Exists(book.file()); });
    if (!exists)
        failWith(QStringLiteral("there is no address book \"%1\" here: save addresses with "
                                "postwain or import them first, or name the folder that holds "
                                "it with -C DIR")
                     .arg(book.fileName()));
}

} // namespace batch
