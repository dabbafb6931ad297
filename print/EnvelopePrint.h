// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/MemoText.h"
#include "platform/qt/Printer.h"
#include "print/EnvelopeLayout.h"

#include <QString>
#include <QStringList>

// What one envelope print needs, gathered from the pages.
struct EnvelopeJob {
    long double EnvWidth = 0;
    long double EnvHeight = 0;
    envelope::FeedOrientation Orientation = envelope::FeedOrientation::Vertical;
    envelope::FeedPosition Position = envelope::FeedPosition::Right;
    QStringList ReturnLines;
    platform::TextFont ReturnFont;
    QStringList RecipientLines;
    platform::TextFont RecipientFont;
    QString Instruction;
};

// Prints the envelope on `printer` as one document of one page and returns what it drew.
// The page orientation it sets stays on the printer.
envelope::EnvelopeLayout printEnvelope(platform::Printer& printer, const EnvelopeJob& job);
