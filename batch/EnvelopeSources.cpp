// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/EnvelopeSources.h"

#include "addressbook/AddrBook.h"
#include "addressbook/BookText.h"
#include "batch/BatchError.h"
#include "batch/FileFailure.h"
#include "platform/qt/MemoText.h"

#include <functional>

namespace batch {

namespace {

// Runs a book operation, turning its file error into a failure that names the book.
template <typename F> auto onBook(FileRole role, F&& operation)
{
    try {
        return std::invoke(std::forward<F>(operation));
    } catch (const platform::Error& error) {
        throw fileFailure(role, error);
    }
}

std::int64_t countOf(FileRole role)
{
    const std::string book = fileNameOf(role).toStdString();
    return onBook(role, [&]() -> std::int64_t {
        return addressbook::Exists(book) ? std::int64_t(addressbook::RecordCount(book)) : -1;
    });
}

// The record that an address page shows for a stored index in a book of `count` records.
std::int64_t shownIndex(std::int32_t stored, std::int64_t count)
{
    return stored < 0 || stored > count - 1 ? 0 : stored;
}

QStringList linesAt(FileRole role, std::int64_t index)
{
    const std::string book = fileNameOf(role).toStdString();
    return addressLines(onBook(role, [&] { return addressbook::ReadRecord(book, index); }));
}

} // namespace

QStringList addressLines(const addressbook::TAddrRec& record)
{
    QStringList filled;
    for (const std::string& line : addressbook::RecordToLines(record))
        filled.push_back(addressbook::fromBookText(line));
    QString text = filled.join(QLatin1Char('\n'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return platform::memoLines(text);
}

platform::TextFont memoFontOf(const settings::TFontRec& font)
{
    const QString name = addressbook::fromBookText(font.Name.text());
    return {name.isEmpty() ? QStringLiteral("Arial") : name, font.Size, font.Color, font.Style};
}

std::vector<IndexRange> recipientRanges(const JobChoices& job)
{
    const QString book = fileNameOf(FileRole::RecipientBook);
    const std::int64_t count = countOf(FileRole::RecipientBook);
    if (count < 0)
        failWith(QStringLiteral("there is no address book \"%1\" here: save recipients with "
                                "postwain first, or name the folder that holds it with -C DIR")
                     .arg(book));
    if (count == 0)
        failWith(QStringLiteral("the address book \"%1\" holds no addresses: save recipients "
                                "with postwain first")
                     .arg(book));
    const RecordSelection selection =
        job.recipients ? *job.recipients
                       : RecordSelection::index(shownIndex(job.storedRecipient, count));
    return selection.resolve(count, book);
}

QStringList returnLines(const JobChoices& job)
{
    const QString book = fileNameOf(FileRole::ReturnBook);
    const std::int64_t count = countOf(FileRole::ReturnBook);
    if (job.returnNumber) {
        if (*job.returnNumber > count) {
            const QString records = count < 0    ? QStringLiteral("does not exist")
                                    : count == 1 ? QStringLiteral("holds 1 record")
                                                 : QStringLiteral("holds %1 records").arg(count);
            failWith(QStringLiteral("--return %1: the return address book \"%2\" %3")
                         .arg(*job.returnNumber)
                         .arg(book, records));
        }
        return linesAt(FileRole::ReturnBook, *job.returnNumber - 1);
    }
    if (count <= 0)
        return {};
    return linesAt(FileRole::ReturnBook, shownIndex(job.storedReturn, count));
}

QStringList recipientLines(std::int64_t index)
{
    return linesAt(FileRole::RecipientBook, index);
}

} // namespace batch
