// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Printer.h"
#include "platform/qt/TextFont.h"
#include "print/EnvelopeLayout.h"

#include <QString>
#include <QStringList>

namespace print {

// What every page of an envelope document shares: the envelope's size, how it is fed, and
// the two fonts.
struct EnvelopeFormat {
    long double EnvWidth = 0;
    long double EnvHeight = 0;
    FeedOrientation Orientation = FeedOrientation::Vertical;
    FeedPosition Position = FeedPosition::Right;
    platform::TextFont ReturnFont;
    platform::TextFont RecipientFont;
};

// The texts of one envelope.
struct EnvelopeText {
    QStringList ReturnLines;
    QStringList RecipientLines;
    QString Instruction;
};

// What one envelope print needs, gathered from the pages.
struct EnvelopeJob : EnvelopeFormat, EnvelopeText {};

// One print document on `printer` with one envelope on each page. The constructor reads the
// printer's measurements, sets the page orientation (which stays on the printer) and begins
// the document; a document that is not ended is aborted when the object goes.
class EnvelopeDocument {
public:
    EnvelopeDocument(platform::Printer& printer, const EnvelopeFormat& format);
    EnvelopeDocument(const EnvelopeDocument&) = delete;
    EnvelopeDocument& operator=(const EnvelopeDocument&) = delete;

    // Lays the envelope out on a page of its own, the first page or a new one after it, draws
    // it and returns what it drew. Each page is laid out and drawn exactly as a document of
    // that one page would be.
    EnvelopeLayout printPage(const EnvelopeText& text);
    // Ends the document: its pages go to the printer.
    void end();

    int pagesPrinted() const { return pages_; }
    // The printer's measurements that every page is laid out with.
    const TPrinterMetrics& metrics() const { return metrics_; }

private:
    // Runs before the document begins: the one step of the layout that can fail, a size too
    // large for the printer's dots, is tried first, since Qt's printers cannot take a begun
    // document back.
    static TPrinterMetrics measureAndOrient(platform::Printer& printer,
                                            const EnvelopeFormat& format);

    platform::Printer& printer_;
    const EnvelopeFormat format_;
    TPrinterMetrics metrics_;
    platform::PrintDocument document_;
    int pages_ = 0;
};

// Prints the envelope on `printer` as one document of one page and returns what it drew.
// The page orientation it sets stays on the printer.
EnvelopeLayout printEnvelope(platform::Printer& printer, const EnvelopeJob& job);

} // namespace print
