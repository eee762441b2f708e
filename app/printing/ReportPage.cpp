/*
 * Page helpers both reports share on a PreviewDocument: settings go onto the document in
 * millimetres, page breaks keep blocks of lines together, and each page gets a footer. A report
 * body runs between installing and removing its page handlers, and its print job is abandoned if
 * it throws. A stop flag, read between report parts, ends a body by throwing Stopped through Run.
 */
#include "ReportPage.h"

#include <algorithm>
#include <cmath>

#include "ReportTexts.h"
#include "ScaleModes.h"

namespace ReportPage {

namespace {

// Positions compared in millimetres: a hair's breadth of rounding is no difference.
double tolerance(double extent) {
    // Grows with the extent: for a 297 mm sheet it is about 3e-7 mm, and below 1 it stays 1e-9.
    return 1e-9 * std::max(1.0, std::abs(extent));
}

}  // namespace

void SetUp(PreviewDocument& doc, const PrintSettings& s) {
    doc.setPrinterDeviceName(s.printerName);
    doc.setPrinterOrientation(s.orientation);
    FontSpec font;
    font.family = s.fontName;
    font.sizePt = s.fontSize;
    doc.setFont(font);
    // Set before the margins, which are given in millimetres.
    doc.setScaleMode(ScaleModes::kMillimetres);
    doc.setMarginLeft(s.marginL);
    doc.setMarginRight(s.marginR);
    doc.setMarginTop(s.marginT);
    doc.setMarginBottom(s.marginB);
}

void KeepTogether(PreviewDocument& doc, int lines) {
    const double step = doc.TextHeight() * doc.Interligne();
    const double bottom = doc.ScaleTop() + doc.ScaleHeight() - doc.MarginBottom();
    const bool atTop = doc.CurrentY() <= doc.MarginTop() + tolerance(doc.ScaleHeight());
    // The last line of the block starts (lines - 1) steps below CurrentY. For example, with step
    // 5, bottom 277 and CurrentY 265, three lines reach 275 and stay, while four reach 280 and
    // start a new page.
    if (!atTop && doc.CurrentY() + (lines - 1) * step >= bottom - tolerance(doc.ScaleHeight()))
        doc.NewPage();
}

void DrawFooter(PreviewDocument& doc, int page, const QDateTime& printDate, const ReportTexts& texts) {
    // The page may end in the middle of a bold or underlined title: the footer is plain.
    doc.setFontBold(false);
    doc.setFontUnderline(false);
    const double lineHeight = doc.TextHeight();
    const double y = doc.ScaleHeight() - 1.5 * lineHeight;
    const QString number = QStringLiteral("%1 %2  ").arg(texts.Text(kPageWord)).arg(page);
    doc.PrintAt(doc.ScaleWidth() - doc.TextWidth(number), y, number);
    const double size = doc.FontSize();
    doc.setFontSize(size * 0.8);
    doc.PrintAt(0.0, y, "  " + printDate.toString(texts.Text(kDatePattern)));
    doc.setFontSize(size);
    // For example, with 5 mm lines on a 297 mm sheet and a 20 mm bottom margin, the text sits at
    // 289.5 and the rule at 284.5, both inside the bottom margin.
    const double lineY = doc.ScaleHeight() - doc.MarginBottom() + 1.5 * lineHeight;
    doc.Ligne(false, 0.0, lineY, false, doc.ScaleWidth(), lineY);
}

QString TwoDigits(int number) {
    return QString::number(number).rightJustified(2, u'0');
}

void ThrowIfStopped(const std::atomic<bool>* stop) {
    if (stop && stop->load(std::memory_order_relaxed))
        throw Stopped();
}

void Run(PreviewDocument& doc, PreviewDocument::PageEventHandler beforeNewPage,
         PreviewDocument::PageEventHandler afterNewPage, const std::function<void()>& body) {
    // Installed before body, which begins the document, so its first page already gets them.
    doc.setBeforeNewPage(std::move(beforeNewPage));
    doc.setAfterNewPage(std::move(afterNewPage));
    try {
        body();
    } catch (...) {
        // The job is abandoned before the handlers come off, and then the same exception, Stopped
        // included, goes on unchanged.
        doc.KillDoc();
        doc.setBeforeNewPage({});
        doc.setAfterNewPage({});
        throw;
    }
    // Cleared on success too, so later use of the document runs none of this report's handlers.
    doc.setBeforeNewPage({});
    doc.setAfterNewPage({});
}

}  // namespace ReportPage
