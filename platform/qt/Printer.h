// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/TextFont.h"

#include <QString>

namespace platform {

enum class PaperOrientation { Portrait, Landscape };

// The printer as the print run drives it: a few measurements, the page orientation, one
// document, and text in a chosen font. Every value is in printer dots. A step that cannot be
// done raises EPrinterError.
class Printer {
public:
    virtual ~Printer() = default;

    // Resolution along the page's x and y axes, in dots per inch.
    virtual int dpiX() = 0;
    virtual int dpiY() = 0;
    // From the paper's left edge to the printable area, in the current orientation.
    virtual int offsetX() = 0;
    // Only while no document is open.
    virtual void setOrientation(PaperOrientation orientation) = 0;

    virtual void beginDocument() = 0;
    virtual bool documentOpen() const = 0;
    // The printable area, read inside the open document.
    virtual int pageWidth() = 0;
    virtual int pageHeight() = 0;
    // Face name, size in points, colour and style, on the open document.
    virtual void selectFont(const TextFont& font) = 0;
    // The full cell height and the advance width of `text` in the selected font.
    virtual int textHeight(const QString& text) = 0;
    virtual int textWidth(const QString& text) = 0;
    // Draws `text` with the top left corner of its cell at (x, y).
    virtual void drawText(int x, int y, const QString& text) = 0;
    // Ends the page and starts the next one of the open document.
    virtual void newPage() = 0;
    // Ends the document: the page goes to the printer.
    virtual void endDocument() = 0;
    // Gives the open document up after a failure, as far as the printer allows.
    virtual void abortDocument() = 0;
};

// Begins the document and, unless it is ended, aborts it when the scope is left by an error.
class PrintDocument {
public:
    explicit PrintDocument(Printer& printer)
        : printer_(printer)
    {
        printer_.beginDocument();
    }
    ~PrintDocument()
    {
        if (printer_.documentOpen())
            printer_.abortDocument();
    }
    PrintDocument(const PrintDocument&) = delete;
    PrintDocument& operator=(const PrintDocument&) = delete;

    void end() { printer_.endDocument(); }

private:
    Printer& printer_;
};

} // namespace platform
