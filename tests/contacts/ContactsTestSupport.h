// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"
#include "contacts/BookLine.h"
#include "contacts/CsvReader.h"
#include "contacts/RecordComposer.h"
#include "tests/support/PrintTo.h"
#include "tests/support/Records.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

using Slots = std::vector<std::string>;

// A record of the program's own making: each slot its length byte and its Windows-1252 bytes,
// every other byte zero.
addressbook::TAddrRec recordOf(const Slots& lines);
// All seven slots of a record, empty ones included.
Slots slotsOf(const addressbook::TAddrRec& record);

QByteArray fixture(const char* name);

// The records that importing `data` would store; throws ContactsError as the import does.
std::vector<contacts::ComposedRecord> importRecords(const QByteArray& data,
                                                    const QString& fileName = "contacts",
                                                    const contacts::CsvOptions& options = {});
// The message of the error that reading `data` raises, or an empty text when it reads.
QString importError(const QByteArray& data, const QString& fileName,
                    const contacts::CsvOptions& options = {});
