// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/print/FakePrinter.h"

#include "platform/core/Errors.h"

#include <gtest/gtest.h>

void FakePrinter::step(const QString& name, const QString& detail)
{
    script_.steps << (detail.isEmpty() ? name : name + QLatin1Char(' ') + detail);
    if (name == script_.failAt)
        throw platform::EPrinterError("The fake printer failed at " + name.toStdString());
}

int FakePrinter::dpiX()
{
    step(QStringLiteral("dpiX"));
    return script_.dpiX;
}

int FakePrinter::dpiY()
{
    step(QStringLiteral("dpiY"));
    return script_.dpiY;
}

int FakePrinter::offsetX()
{
    step(QStringLiteral("offsetX"));
    return script_.offsetX;
}

void FakePrinter::setOrientation(platform::PaperOrientation orientation)
{
    EXPECT_FALSE(open_) << "orientation changed inside the document";
    landscape_ = orientation == platform::PaperOrientation::Landscape;
    step(QStringLiteral("orientation"),
         landscape_ ? QStringLiteral("landscape") : QStringLiteral("portrait"));
}

void FakePrinter::beginDocument()
{
    EXPECT_FALSE(open_) << "a second document begun while one is open";
    step(QStringLiteral("begin"));
    open_ = true;
    ++script_.documentsBegun;
}

int FakePrinter::pageWidth()
{
    EXPECT_TRUE(open_);
    step(QStringLiteral("pageWidth"));
    return landscape_ ? script_.portraitHeight : script_.portraitWidth;
}

int FakePrinter::pageHeight()
{
    EXPECT_TRUE(open_);
    step(QStringLiteral("pageHeight"));
    return landscape_ ? script_.portraitWidth : script_.portraitHeight;
}

void FakePrinter::selectFont(const platform::TextFont& font)
{
    EXPECT_TRUE(open_);
    font_ = font.name;
    step(QStringLiteral("font"), font.name);
}

int FakePrinter::textHeight(const QString& text)
{
    EXPECT_TRUE(open_);
    step(QStringLiteral("height"), text);
    return script_.heightByFont.value(font_);
}

int FakePrinter::textWidth(const QString& text)
{
    EXPECT_TRUE(open_);
    step(QStringLiteral("width"), text);
    return script_.widthByText.value(text);
}

void FakePrinter::drawText(int x, int y, const QString& text)
{
    EXPECT_TRUE(open_);
    step(QStringLiteral("draw"),
         QStringLiteral("%1 (%2, %3) %4").arg(font_).arg(x).arg(y).arg(text));
    if (script_.whileDrawing)
        script_.whileDrawing();
}

void FakePrinter::newPage()
{
    EXPECT_TRUE(open_);
    step(QStringLiteral("newPage"));
}

void FakePrinter::endDocument()
{
    EXPECT_TRUE(open_);
    open_ = false;
    step(QStringLiteral("end"));
}

void FakePrinter::abortDocument()
{
    open_ = false;
    script_.steps << QStringLiteral("abort");
}
