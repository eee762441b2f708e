#include "PrintHistoClass.h"

#include <array>
#include <cmath>

#include "ErrorCatalogue.h"
#include "PreviewDocument.h"
#include "ReportPage.h"
#include "RunTimeError.h"
#include "ScaleModes.h"

namespace {

// Printed columns 2, 3 and 4 are centred ("011100").
bool centredColumn(int column) {
    return column >= 2 && column <= 4;
}

// The space kept between two headings, in millimetres.
constexpr double kHeadingGap = 1.0;

double tolerance(double extent) {
    return 1e-9 * std::max(1.0, std::abs(extent));
}

}  // namespace

const std::vector<int>& PrintHistoClass::TextNumbers() {
    static const std::vector<int> numbers = {ReportPage::kPageWord, ReportPage::kDatePattern};
    return numbers;
}

void PrintHistoClass::LoadFromStores() {
    settings_ = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    texts_ = ReportTexts::FromStore(TextNumbers());
}

void PrintHistoClass::DoPrintHisto() {
    if (!settings_ || !texts_)
        LoadFromStores();
    Prepare();
    Build();
}

void PrintHistoClass::Prepare() {
    if (!preview_)
        throw RunTimeError(ErrNo::ObjectNotSet, "PrintHistoClass", "no preview to print on");
    if (!settings_)
        settings_ = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    PreviewDocument& doc = *preview_;
    ReportPage::SetUp(doc, *settings_);
    layOutColumns();
}

// Column i starts where column i - 1 ends; from column 3 on, one that passes the right margin goes to
// a line of its own at column 2's start, and the next ones follow it.
void PrintHistoClass::layOutColumns() {
    const PreviewDocument& doc = *preview_;
    const int count = int(table_.headers.size());
    if (count > kMaxColumns)
        throw RunTimeError(ErrNo::SubscriptOutOfRange, "PrintHistoClass",
                           "no width setting for a history column beyond the seventh");
    rightLimit_ = doc.ScaleWidth() - doc.MarginRight();
    columns_.assign(size_t(count), Column{});
    int line = 0;
    for (int i = 1; i <= count; ++i) {
        Column& c = columns_[size_t(i - 1)];
        c.width = settings_->HistoWidth(i);
        c.centred = centredColumn(i);
        c.x = i == 1 ? doc.MarginLeft() : columns_[size_t(i - 2)].x + columns_[size_t(i - 2)].width;
        if (i >= 3 && c.x + c.width > rightLimit_ + tolerance(rightLimit_)) {
            ++line;
            c.x = columns_[1].x;
        }
        c.line = line;
    }
    lines_ = line + 1;
}

void PrintHistoClass::Build(const std::atomic<bool>* stop) {
    if (!preview_)
        throw RunTimeError(ErrNo::ObjectNotSet, "PrintHistoClass", "no preview to print on");
    if (!settings_)
        settings_ = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    if (!texts_)
        texts_ = ReportTexts::FromStore(TextNumbers());
    PreviewDocument& doc = *preview_;
    layOutColumns();
    printedAt_ = printDate_.value_or(QDateTime::currentDateTime());
    ReportPage::Run(
        doc, [&](int page) { ReportPage::DrawFooter(doc, page, printedAt_, *texts_); },
        [&](int page) { drawHeader(page); },
        [&] {
            doc.StartDoc();
            int done = 0;
            for (const QStringList& cells : table_.rows) {
                if (++done % 256 == 0)
                    ReportPage::ThrowIfStopped(stop);
                printRow(cells);
            }
            doc.EndDoc();
        });
}

// The headings, bold, on their lines above the top margin, a line across the page under them, and the
// title: twice as large and centred on page 1, at the right on the other pages.
void PrintHistoClass::drawHeader(int page) {
    PreviewDocument& doc = *preview_;
    const double lineHeight = doc.TextHeight();
    doc.setFontUnderline(false);
    doc.setFontBold(true);
    const double lastLineY = doc.MarginTop() - 1.5 * lineHeight;
    const double headingSize = doc.FontSize();
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        const QString heading = table_.headers[qsizetype(i)].trimmed();
        const double y = lastLineY - (lines_ - 1 - c.line) * lineHeight;
        // A heading wider than its column is set smaller, so that it never runs into its neighbour's.
        const double room = c.width - kHeadingGap;
        const double natural = doc.TextWidth(heading);
        if (room > 0 && natural > room)
            doc.setFontSize(headingSize * room / natural);
        const double x = c.centred ? c.x + (c.width - doc.TextWidth(heading)) / 2 : c.x;
        doc.PrintAt(x, y, heading);
        doc.setFontSize(headingSize);
    }
    const double ruleY = doc.MarginTop() - lineHeight / 2;
    doc.Ligne(false, 0.0, ruleY, false, doc.ScaleWidth(), ruleY);

    const QString title = doc.DocTitle();
    const double size = doc.FontSize();
    if (page == 1) {
        doc.setFontSize(size * 2);
        doc.PrintAt((doc.ScaleWidth() - doc.TextWidth(title)) / 2, 0.0, title);
    } else {
        doc.PrintAt(doc.ScaleWidth() - doc.TextWidth(title) - doc.TextWidth("   "), 0.0, title);
    }
    doc.setFontSize(size);
    doc.setFontBold(false);
}

// One event: its first line, then each further line that holds a cell, kept together on one page.
void PrintHistoClass::printRow(const QStringList& cells) {
    PreviewDocument& doc = *preview_;
    std::array<QString, kMaxColumns> text;
    std::array<bool, kMaxColumns + 1> lineUsed{};
    lineUsed[0] = true;
    for (size_t i = 0; i < columns_.size(); ++i) {
        text[i] = i < size_t(cells.size()) ? cells[qsizetype(i)].trimmed() : QString();
        if (!text[i].isEmpty())
            lineUsed[size_t(columns_[i].line)] = true;
    }
    std::array<int, kMaxColumns + 1> offset{};
    int used = 0;
    for (int line = 0; line < lines_; ++line) {
        offset[size_t(line)] = used;
        used += lineUsed[size_t(line)] ? 1 : 0;
    }

    ReportPage::KeepTogether(doc, used);
    const double step = doc.TextHeight() * doc.Interligne();
    const double y = doc.CurrentY();
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (text[i].isEmpty())
            continue;
        const Column& c = columns_[i];
        const double x = c.centred ? c.x + (c.width - doc.TextWidth(text[i])) / 2 : c.x;
        doc.PrintAt(x, y + offset[size_t(c.line)] * step, text[i]);
    }
    doc.PrintAt(std::nullopt, y + (used - 1) * step, QString(), true);
}
