// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

namespace contacts {

// A contacts file that cannot be read, parsed or written. The message names the file and, where
// there is one, the line, in the form of compilers and other command-line tools:
// "contacts.vcf:12: the vCard begun here has no END:VCARD".
class ContactsError : public std::runtime_error {
public:
    ContactsError(const QString& fileName, int line, const QString& problem);

    const QString& fileName() const { return fileName_; }
    // The line of the file that the problem is on, counted from 1; 0 for the whole file.
    int line() const { return line_; }
    const QString& problem() const { return problem_; }
    QString message() const;

private:
    QString fileName_;
    int line_;
    QString problem_;
};

// A hand mapping of CSV columns that cannot be understood: a usage error, not a fault of a file.
class ColumnsError : public std::runtime_error {
public:
    explicit ColumnsError(const QString& problem);
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace contacts
