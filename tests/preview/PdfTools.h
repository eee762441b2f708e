#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// Reading a PDF back with poppler's tools.
struct PdfWord {
    QString text;
    QRectF box;  // points, from the top left corner of the page
};

// pdfinfo's "Pages:" and the size of page `page` (1-based) in points.
int PdfPageCount(const QString& path);
QSizeF PdfPageSize(const QString& path, int page);
// The text of page `page`, as pdftotext -layout extracts it.
QString PdfText(const QString& path, int page);
// The words of page `page` with their boxes (pdftotext -bbox).
QList<PdfWord> PdfWords(const QString& path, int page);
