// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "addressbook/AddrRec.h"
#include "batch/JobOptions.h"
#include "batch/RecordSelection.h"
#include "platform/qt/TextFont.h"
#include "settings/ConfigRec.h"

#include <QStringList>

namespace batch {

// The lines that an address page's memo shows for a record, which the wizard prints: the
// record's filled slots decoded from Windows-1252, each in a line of its own. A line break
// inside a slot (only a damaged or foreign book has one) breaks the line there, as the memo
// does.
QStringList addressLines(const addressbook::TAddrRec& record);

// The memo font that an address page takes from a stored font record, which the wizard
// prints in: the stored name (a record with no name leaves the memo's own "Arial"), size,
// colour and style, all as stored.
platform::TextFont memoFontOf(const settings::TFontRec& font);

// The job's recipients in the recipient book, checked against it: the selection given, or
// else the record that the recipient page shows for the stored index (the first record when
// that index is not one of the book's). A missing or empty book raises a failure.
std::vector<IndexRange> recipientRanges(const JobChoices& job);

// The job's return address: the record given, or else the one that the return page shows
// for the stored index; no lines when there is no return book to show one from.
QStringList returnLines(const JobChoices& job);

// The lines of the recipient at `index` of the recipient book.
QStringList recipientLines(std::int64_t index);

} // namespace batch
