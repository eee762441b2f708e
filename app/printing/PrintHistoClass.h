#pragma once

#include <QDateTime>
#include <atomic>
#include <optional>
#include <vector>

#include "HistoTable.h"
#include "PrintSettings.h"
#include "ReportTexts.h"

class PreviewDocument;

// The history report: a table of events (HistoView, a neutral table) drawn on a page document
// (Preview), for the screen (the document's Output 0) or a device (Output 1). One line per event, and
// further lines for the columns that do not fit the width; the column headings repeated at the top of
// every page, the document's title (DocTitle, which the host sets) in the header, the common footer
// (ReportPage.h) at the bottom. Positions in millimetres.
//
// Columns: printed column i (1-based) is HistoWidthi millimetres wide (38, 15, 15, 15, 45, 130 by
// default) and starts where column i - 1 ends; columns 2 to 4 are centred, the others left-aligned.
// From column 3 on, a column that would pass the right margin goes to a line of its own under the
// row's previous line, starting where column 2 starts, and the columns after it follow it on that line
// (until one of them passes the margin in turn). The headings stand on as many header lines, the last
// one just above the top margin.
//
// Where the layout would print something wrong it does the sound thing instead:
//   - each column that goes to a line of its own gets its own line: two such columns never print over
//     each other;
//   - a row's line that would hold only empty cells is left out (an event without scribe text takes
//     one line);
//   - a row is kept together: when its lines do not all fit above the bottom margin, it starts on the
//     next page;
//   - a report that fails abandons its print job (ReportPage::Run): no output file, no half job.
// A seventh printed column takes HistoWidth7 (empty: 0 mm); a table of more than seven printed columns
// is refused with RunTimeError 9, as no width setting exists for it. Other errors are the document's.
class PrintHistoClass {
public:
    // Where a printed column stands.
    struct Column {
        double x = 0;
        double width = 0;
        int line = 0;  // 0 the row's first line; each column that went to a line of its own adds one
        bool centred = false;
    };

    static constexpr int kMaxColumns = 7;

    PreviewDocument* Preview() const { return preview_; }
    void setPreview(PreviewDocument* doc) { preview_ = doc; }
    const HistoTable& HistoView() const { return table_; }
    void setHistoView(HistoTable table) { table_ = std::move(table); }

    // Settings and texts: by default those of the ini file and the text database when the report is
    // built (LoadFromStores); set them to build without the stores, or off the window's thread.
    void setSettings(const PrintSettings& settings) { settings_ = settings; }
    void setTexts(const ReportTexts& texts) { texts_ = texts; }
    void setPrintDate(const QDateTime& date) { printDate_ = date; }
    // Reads the print settings (history reader) and the texts, on the caller's thread.
    void LoadFromStores();
    static const std::vector<int>& TextNumbers();

    // The Preview's device, orientation, font, millimetres and margins from the settings.
    void Prepare();
    // StartDoc, a row per event, EndDoc, on the Preview as prepared. Stopped (ReportPage.h) when
    // `stop` is set during the build.
    void Build(const std::atomic<bool>* stop = nullptr);
    // Prepare, then Build; the settings and texts from the stores unless they were set.
    void DoPrintHisto();

    // The layout of the last build (or Prepare).
    const std::vector<Column>& Columns() const { return columns_; }

private:
    void layOutColumns();
    void drawHeader(int page);
    void printRow(const QStringList& cells);

    PreviewDocument* preview_ = nullptr;
    HistoTable table_;
    std::optional<PrintSettings> settings_;
    std::optional<ReportTexts> texts_;
    std::optional<QDateTime> printDate_;
    QDateTime printedAt_;
    std::vector<Column> columns_;
    int lines_ = 1;          // lines of a row whose cells are all filled
    double rightLimit_ = 0;  // mRightLimit
};
