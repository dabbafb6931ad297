// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"
#include "contacts/CsvReader.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace contacts {

// The records that a contacts file gives, as the import stores them.
struct ImportedFile {
    // The records in the file's order, in parts that follow one another.
    std::vector<std::vector<addressbook::TAddrRec>> parts;
    // What had to change in the records (describeChanges), in the file's order.
    QStringList changes;
    // Contacts without any postal address.
    int skipped = 0;

    std::size_t recordCount() const;
    std::vector<std::span<const addressbook::TAddrRec>> records() const;
};

// How a large vCard file is split to be read on several threads.
struct ImportParts {
    // At most this many parts; 0 for as many as the machine has processors, at most four.
    unsigned most = 0;
    // A file is split only into parts of at least this many bytes, since threads gain nothing
    // on a small file.
    qsizetype smallest = qsizetype(4) << 20;
};

// Reads a contacts file and composes the records of its postal addresses, each contact as soon
// as it is read, keeping only the records: all of them, or a ContactsError as readContactFile
// raises it. A large vCard file is read in parts, each from the beginning of a vCard, on
// threads of their own; the records, the changes and the error of a file that cannot be read
// are those of reading it whole, in one go.
ImportedFile importContactFile(const QString& path, const CsvOptions& csvOptions = {},
                               const ImportParts& split = {});

// The same for contents already read; `fileName` names them in messages.
ImportedFile importContacts(QByteArrayView data, const QString& fileName,
                            const CsvOptions& csvOptions = {}, const ImportParts& split = {});

} // namespace contacts
