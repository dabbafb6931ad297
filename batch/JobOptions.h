// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "batch/RecordSelection.h"
#include "print/EnvelopePrint.h"
#include "settings/ConfigRec.h"

#include <QCommandLineParser>
#include <QString>

#include <cstdint>
#include <optional>

namespace batch {

// Where the pages go, and on which sheet they are laid out.
struct TargetChoices {
    QString printer; // a CUPS destination; empty for the default one
    QString paper;   // a page size of the printer; empty for its default
    int copies = 1;
    QString pdf; // a PDF file instead of the printer; empty for none
};

// One envelope job: the command line's choices, the rest taken from the settings.
struct JobChoices {
    print::EnvelopeFormat format;
    // How the messages call the envelope: "a #10 envelope".
    QString envelopeName;
    // The recipients; none for the record the recipient page shows, as the settings keep it.
    std::optional<RecordSelection> recipients;
    // The return address by record number; none for the one the return page shows.
    std::optional<std::int64_t> returnNumber;
    std::int32_t storedRecipient = 0;
    std::int32_t storedReturn = 0;
    QString instruction;
    TargetChoices target;
};

// The options that say what to print and where, shared by every verb that prints or previews.
void addJobOptions(QCommandLineParser& parser);

// Reads the settings file of the working directory; the first-run defaults when there is
// none. Raises a failure that names the file.
settings::TConfigRec loadSettings();

// The job of the parsed options, with the defaults from `config`. Raises a usage error for
// an option value that cannot be read, and a failure for a stored value that cannot print.
JobChoices resolveJob(const QCommandLineParser& options, const settings::TConfigRec& config);

struct EnvelopeSize {
    long double width;  // along the page's x axis, inches
    long double height; // inches
};

// A catalogue size by the start of its name ("#10", "10", "Monarch", "Greeting Card, 5"), or
// WIDTHxHEIGHT in inches ("9.5x4.125"); a typed size is kept as the settings would keep it.
EnvelopeSize parseSize(const QString& text);

// "a #10 envelope" for a catalogue envelope, "a 9 x 6 inch envelope" for any other size.
QString envelopeName(long double width, long double height);

// "Vertical", "Horizontal"; "Right", "Center", "Left": the pages' own names.
QString feedName(print::FeedOrientation orientation);
QString positionName(print::FeedPosition position);

} // namespace batch
