// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/FileFailure.h"

#include <QCommandLineParser>
#include <QString>

#include <string>

namespace batch {

// One of the two address books, as a verb's option names it ("recipients" or "return").
struct BookChoice {
    FileRole role;
    // The caption of the page's address box for a record, before its number.
    const char* recordCaption;

    QString fileName() const { return fileNameOf(role); }
    std::string file() const { return fileName().toStdString(); }
};

// The book that `option` names, the recipient book when it is not given. A name that is
// neither is a usage error.
BookChoice bookOption(const QCommandLineParser& options, const QString& option);

// The help text of such an option.
QString bookOptionHelp(const char* what);

// A text of the book as a terminal may show it: control characters, which a terminal would
// obey, as blanks.
QString shownOnTerminal(QString text);

// Runs a book operation, turning its file error into a failure that names the book and says
// what to do.
template <typename F> auto onBook(const BookChoice& book, F&& operation)
{
    try {
        return operation();
    } catch (const platform::Error& error) {
        throw fileFailure(book.role, error);
    }
}

// Fails with a message that says how to make one when the book does not exist.
void requireBook(const BookChoice& book);

} // namespace batch
