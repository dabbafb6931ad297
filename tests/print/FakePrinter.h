// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/qt/Printer.h"

#include <QMap>
#include <QStringList>

#include <functional>

// A printer that records every step it is asked for and answers from a script: fixed
// measurements, a line height per font name and a width per text. It can fail at a step.
struct FakePrinterScript {
    int dpiX = 300;
    int dpiY = 300;
    int offsetX = 75;
    // The printable area in portrait; landscape swaps it.
    int portraitWidth = 2400;
    int portraitHeight = 3150;
    QMap<QString, int> heightByFont;
    QMap<QString, int> widthByText;
    // The step that raises EPrinterError: "dpiX", "orientation", "begin", "draw", ...
    QString failAt;
    // Runs on every draw, while the document is open.
    std::function<void()> whileDrawing;

    QStringList steps;
    int documentsBegun = 0;
};

class FakePrinter : public platform::Printer {
public:
    explicit FakePrinter(FakePrinterScript& script)
        : script_(script)
    {
    }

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

private:
    void step(const QString& name, const QString& detail = {});

    FakePrinterScript& script_;
    bool open_ = false;
    bool landscape_ = false;
    QString font_;
};
