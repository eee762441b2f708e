#pragma once

// The page document in preview mode is the reports' recording device: every page keeps its drawing
// operations. These helpers read them back as text runs and lines, in the order they were drawn.

#include <QRegularExpression>
#include <QString>
#include <vector>

#include "PreviewDocument.h"
#include "PrintSettings.h"
#include "ReportTexts.h"

struct TextRun {
    int page = 0;  // 1-based
    QString text;
    double x = 0, y = 0, width = 0, height = 0;  // millimetres
    double sizePt = 0;
    bool bold = false, underline = false;
};

struct LineRun {
    int page = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

std::vector<TextRun> TextRuns(const PreviewDocument& doc);
std::vector<TextRun> TextRunsOfPage(const PreviewDocument& doc, int page);
std::vector<LineRun> LineRuns(const PreviewDocument& doc);
int PictureCount(const PreviewDocument& doc, int page);

// The runs whose text matches the pattern entirely.
std::vector<TextRun> Matching(const std::vector<TextRun>& runs, const QString& pattern);
// The index of the first run with this text, -1 when none.
int IndexOf(const std::vector<TextRun>& runs, const QString& text, int from = 0);
// How many runs between indices [from, to) match the pattern entirely.
int CountMatching(const std::vector<TextRun>& runs, int from, int to, const QString& pattern);

// Texts the tests can recognise: "T<number>" for every report text, but readable words for the kinds,
// yes and no, the page word and an ISO date pattern.
ReportTexts TestReportTexts(const std::vector<int>& numbers);

// The settings of a report on the PDF device (A4) without the ini file: Liberation Sans 10, margins
// 20 (right `marginR`), value column 120, logo at (10, 0) size 25, history widths by default.
PrintSettings TestPrintSettings(double marginR = 20);
