// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/Contact.h"
#include "contacts/CsvReader.h"

#include <QByteArrayView>
#include <QString>

namespace contacts {

enum class ContactFormat { VCard, Csv };

// The format of a contacts file: vCard when its text begins with BEGIN:VCARD or its name ends in
// ".vcf" or ".vcard", CSV otherwise.
ContactFormat formatOf(QByteArrayView data, const QString& fileName);

// The contacts of one file, whole or not at all: throws ContactsError, naming the file, for a file
// that cannot be read, one larger than 1 GiB, and one that cannot be parsed. A file in UTF-16 (with
// its byte-order mark, as some Windows programs write) is read as the same text in UTF-8.
ContactFile readContactFile(const QString& path, const CsvOptions& csvOptions = {});

// The same for contents already read; `fileName` names them in messages.
ContactFile readContacts(QByteArrayView data, const QString& fileName,
                         const CsvOptions& csvOptions = {});

// The bytes of a contacts file, read whole: throws ContactsError, naming the file, for a file that
// cannot be opened or read and one larger than 1 GiB.
QByteArray readContactBytes(const QString& path);

// The same, one contact at a time: each contact with a postal address goes to `sink`, in the
// file's order, and the number of contacts without one is returned. A file that fails part-way
// has handed its first contacts to `sink` before the error: the caller keeps none of them.
int readContactFile(const QString& path, const CsvOptions& csvOptions, ContactSink& sink);
int readContacts(QByteArrayView data, const QString& fileName, const CsvOptions& csvOptions,
                 ContactSink& sink);

} // namespace contacts
