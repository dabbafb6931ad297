// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Printer.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QStringList>

class QPrinter;

namespace platform {

// The font that a TextFont gives on a surface of `dpiY` dots per inch vertically: a point is
// 1/72 inch there, so the character height is size x dpiY / 72 dots, to the nearest dot. A
// size below one point takes the default size of 10 points.
QFont printerFont(const TextFont& font, int dpiY);
// The pen of a TextFont's colour; a value that is no explicit colour prints black.
QColor printerColor(const TextFont& font);

// Qt's QPrinter, with a QPainter on it while the document is open. A document printed to a
// file goes neither to one of `ownFiles`, the program's files in the working folder, nor to
// anything but a regular file or a new name; a file that is not written whole, and a job that
// CUPS does not take, are printer errors.
class QtPrinter : public Printer {
public:
    explicit QtPrinter(QPrinter& printer, QStringList ownFiles = {});
    ~QtPrinter() override;

    int dpiX() override;
    int dpiY() override;
    int offsetX() override;
    void setOrientation(PaperOrientation orientation) override;

    void beginDocument() override;
    bool documentOpen() const override;
    int pageWidth() override;
    int pageHeight() override;
    void selectFont(const TextFont& font) override;
    int textHeight(const QString& text) override;
    int textWidth(const QString& text) override;
    void drawText(int x, int y, const QString& text) override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;

private:
    void requireValid() const;
    void requireOpen() const;

    QPrinter& printer_;
    const QStringList ownFiles_;
    QPainter painter_;
};

} // namespace platform
