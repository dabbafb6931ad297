// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Printer.h"

#include <QFont>
#include <QList>
#include <QString>

class QPrinter;

namespace batch {

// A text that would be drawn, with its cell, in printer dots from the printable area's top
// left corner.
struct DrawnText {
    int x;
    int y;
    int width;
    int height;
    QString text;
    platform::TextFont font;
};

// A printer that prints nothing: it measures on a QPrinter set up for the sheet, exactly as
// QtPrinter does inside a document, and keeps what would be drawn.
class MeasuringPrinter : public platform::Printer {
public:
    explicit MeasuringPrinter(QPrinter& printer);

    int dpiX() override;
    int dpiY() override;
    int offsetX() override;
    void setOrientation(platform::PaperOrientation orientation) override;
    void beginDocument() override;
    bool documentOpen() const override { return open_; }
    int pageWidth() override;
    int pageHeight() override;
    void selectFont(const platform::TextFont& font) override;
    int textHeight(const QString& text) override;
    int textWidth(const QString& text) override;
    void drawText(int x, int y, const QString& text) override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;

    // What was drawn since the last call, in drawing order.
    QList<DrawnText> takeDrawn();

private:
    QPrinter& printer_;
    bool open_ = false;
    platform::TextFont selected_;
    QFont font_;
    QList<DrawnText> drawn_;
};

} // namespace batch
