// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "contacts/Contact.h"

#include <QByteArrayView>
#include <QString>

namespace contacts {

// The contacts of a vCard file, version 2.1, 3.0 or 4.0, as contact programs write them:
// folded lines (2.1 keeps the blank that starts a continuation line, 3.0 and 4.0 drop it),
// backslash escapes, CHARSET and QUOTED-PRINTABLE with its soft line breaks, several ADR, the
// 2.1 and 3.0 LABEL property matched to its ADR (by group, then by the same types, then by a
// shared type; a LABEL without an ADR is an address of its own) and the 4.0 LABEL parameter.
// Text without CHARSET is UTF-8. Only the properties that make a record (FN, N, ORG, ADR,
// LABEL, X-ABADR and this program's X-POSTWAIN-RECORD) are decoded; the others are passed
// over. Throws ContactsError, naming the line, for a file that is not a vCard file, a vCard that
// breaks off, and bytes that are not valid in their character set.
ContactFile readVCards(QByteArrayView data, const QString& fileName);

// The same, one contact at a time: each contact with a postal address goes to `sink` as soon as
// its vCard ends. Returns the number of contacts without one. A file that fails part-way has
// handed the contacts before the fault to `sink`: the caller keeps nothing of it.
// `firstLine` is the number of the first line of `data` in the file it is part of.
int readVCards(QByteArrayView data, const QString& fileName, ContactSink& sink, int firstLine = 1);

} // namespace contacts
