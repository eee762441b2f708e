/*
 * Reads back, for the report tests, what a preview document recorded: text runs with their font
 * attributes, lines and picture counts, in drawing order. It also searches the text runs and
 * supplies fixed report texts and print settings. Page arguments here are 1-based and become the
 * document's 0-based page index, so page 1 reads Page(0).
 */
#include "ReportRecording.h"

#include "PrinterDevices.h"

std::vector<TextRun> TextRunsOfPage(const PreviewDocument& doc, int page) {
    std::vector<TextRun> runs;
    const PreviewPage& p = doc.Page(page - 1);
    const PageResources& res = doc.Resources();
    for (const PageOp& op : p.Ops()) {
        if (op.kind != PageOp::Text)
            continue;
        // The font takes two lookups in the shared resources: the op's style index gives a style,
        // and that style's font index gives the FontSpec.
        const FontSpec& font = res.Font(res.Style(op.style).font);
        // Each text op becomes one run carrying its page number, its text, the op's four
        // coordinates as they stand, and the font's point size, bold and underline flags.
        runs.push_back(TextRun{page, p.TextOf(op).toString(), op.x1, op.y1, op.x2, op.y2, font.sizePt,
                               font.bold, font.underline});
    }
    return runs;
}

std::vector<TextRun> TextRuns(const PreviewDocument& doc) {
    std::vector<TextRun> runs;
    // Pages run from 1 to PageCount(), so a document with no pages gives an empty vector; runs
    // keep page order and, within a page, drawing order.
    for (int page = 1; page <= doc.PageCount(); ++page) {
        const std::vector<TextRun> more = TextRunsOfPage(doc, page);
        runs.insert(runs.end(), more.begin(), more.end());
    }
    return runs;
}

std::vector<LineRun> LineRuns(const PreviewDocument& doc) {
    std::vector<LineRun> lines;
    for (int page = 1; page <= doc.PageCount(); ++page)
        for (const PageOp& op : doc.Page(page - 1).Ops())
            if (op.kind == PageOp::Line)
                lines.push_back(LineRun{page, op.x1, op.y1, op.x2, op.y2});
    return lines;
}

int PictureCount(const PreviewDocument& doc, int page) {
    int count = 0;
    // Only Picture ops on the one page are counted; text and line ops add nothing.
    for (const PageOp& op : doc.Page(page - 1).Ops()) count += op.kind == PageOp::Picture ? 1 : 0;
    return count;
}

std::vector<TextRun> Matching(const std::vector<TextRun>& runs, const QString& pattern) {
    // The anchored pattern must cover the whole text: "Al" does not match the run "Alarm", but
    // "Al.*" does.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    std::vector<TextRun> found;
    for (const TextRun& run : runs)
        if (re.match(run.text).hasMatch())
            found.push_back(run);
    return found;
}

int IndexOf(const std::vector<TextRun>& runs, const QString& text, int from) {
    // The text is compared exactly, starting at `from`; when `from` is at or past the end, the
    // loop does not run and the result is -1.
    for (int i = from; i < int(runs.size()); ++i)
        if (runs[size_t(i)].text == text)
            return i;
    return -1;
}

int CountMatching(const std::vector<TextRun>& runs, int from, int to, const QString& pattern) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    int count = 0;
    // The caller keeps 0 <= from <= to <= runs.size(); an empty range (from == to) counts 0.
    for (int i = from; i < to; ++i) count += re.match(runs[size_t(i)].text).hasMatch() ? 1 : 0;
    return count;
}

ReportTexts TestReportTexts(const std::vector<int>& numbers) {
    // Any number not listed reads as "T" followed by the number, so 1190 becomes "T1190"; 1618
    // supplies the date pattern the reports format their dates with.
    return ReportTexts::Collect(numbers, [](int number) -> QString {
        switch (number) {
            case 43:
                return "Alarm";
            case 44:
                return "Fault";
            case 45:
                return "Reset";
            case 46:
                return "Unused";
            case 1618:
                return "yyyy-MM-dd HH:mm";
            case 20001:
                return "Page";
            case 20003:
                return "Yes";
            case 20004:
                return "No";
            default:
                return "T" + QString::number(number);
        }
    });
}

PrintSettings TestPrintSettings(double marginR) {
    PrintSettings s;
    s.printerName = PrinterDevices::PdfDeviceName();
    s.orientation = 1;
    s.fontName = "Liberation Sans";
    s.fontSize = 10;
    s.marginL = s.marginT = s.marginB = 20;
    s.marginR = marginR;
    s.marginV = 120;
    s.logoTop = 0;
    s.logoLeft = 10;
    s.logoSize = 25;
    // Seven width texts fill histoWidthText in order, the seventh left as an empty string.
    const char* widths[7] = {"38", "15", "15", "15", "45", "130", ""};
    for (int n = 0; n < 7; ++n) s.histoWidthText[size_t(n)] = widths[n];
    return s;
}
