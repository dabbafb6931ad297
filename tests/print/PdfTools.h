// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// What poppler-utils read back from a PDF file.
struct PdfInfo {
    bool ok = false; // pdfinfo ran and read the file
    int pages = 0;
    double width = 0; // of the first page, points
    double height = 0;
    int rotation = 0;
    QString error;
};
PdfInfo readPdfInfo(const QString& path);

// One word of a page (the first unless told) as pdftotext -bbox gives it: points from the page's
// top left corner; x is where the text starts, y the top of the font's box.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
QList<PdfWord> readPdfWords(const QString& path, int page = 1);

// True when poppler-utils are installed.
bool havePdfTools();
