// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/ListVerb.h"

#include "addressbook/AddrBook.h"
#include "addressbook/BookText.h"
#include "batch/BookChoice.h"

namespace batch {

void addListOptions(QCommandLineParser& parser)
{
    parser.addOption({QStringLiteral("from"), bookOptionHelp("to list"), QStringLiteral("BOOK")});
}

ExitStatus runList(const QCommandLineParser& options, Console& console)
{
    const BookChoice book = bookOption(options, QStringLiteral("from"));
    requireBook(book);
    const addressbook::LineList lines =
        onBook(book, [&] { return addressbook::FirstLines(book.file()); });
    // The numbers right-aligned to the widest one, as "Record #n" counts them.
    const int width = int(QString::number(lines.size()).size());
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += QStringLiteral("%1  %2\n")
                    .arg(i + 1, width)
                    .arg(shownOnTerminal(addressbook::fromBookText(lines[i])));
        if (text.size() > 1 << 16) {
            console.print(text);
            text.clear();
        }
    }
    console.print(text);
    return ExitStatus::Success;
}

} // namespace batch
