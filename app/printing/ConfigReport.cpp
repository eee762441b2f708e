/*
 * Builds the configuration report into a PreviewDocument from one ConfigReportInputs value:
 * InputsFromStores gathers the configuration, print settings, texts, company and date, and Build
 * then reads only in_. Prepare sets up the page, and Build runs ReportPage::Run with a footer
 * callback, a header callback chosen by page number, and a body that prints six sections in a
 * fixed order. drawFirstPageHeader sets bodyTop_, where the body starts, and the long sections
 * call ThrowIfStopped once per module so that a stop ends the build early.
 */
#include "ConfigReport.h"

#include <QRegularExpression>
#include <array>
#include <cmath>

#include "CodePage.h"
#include "FilesPaths.h"
#include "Naming.h"
#include "NumberText.h"
#include "ParagraphWrap.h"
#include "PreviewDocument.h"
#include "ReportPage.h"
#include "ScaleModes.h"

namespace {

// Text numbers.
constexpr int kTitle = 20002, kYes = 20003, kNo = 20004;
// kGeneral to kCodeRetN must stay consecutive: TextNumbers gathers them with one loop.
constexpr int kGeneral = 20100, kSpeedM = 20101, kSpeedE = 20102, kSpeedImp = 20103, kImpGestion = 20104,
              kImp80Cols = 20105, kCodeChgt = 20106, kCodeRetN = 20107;
constexpr int kLibrary = 20110, kLibraryRow = 20111;
constexpr int kScribe = 20120, kScribeHeadings = 20121, kNoScribe = 20129;
constexpr int kMirrors = 20210, kMirrorSource = 20211, kMirrorTarget = 20212, kMirrorHeadings = 20221,
              kNoMirror = 20339;
constexpr int kModuleMap = 20300, kChannels = 20400, kModuleWord = 20410;
// The channel kind text is kKindNames plus VoieType, so kinds 0 to 3 use texts 43 to 46.
constexpr int kKindNames = 43;  // 43 + kind 0..3

constexpr int kModules = 64, kChannelsPerModule = 24, kMirrorEntries = 20, kLibraryTexts = 25;

// Section 6: the columns' widths in per cent of the text width.
constexpr std::array<double, 10> kMirrorWidths = {7.5, 14, 7.5, 14, 6.5, 7.5, 14, 7.5, 14, 7.5};

QString unitText(const QByteArray& bytes) {
    return Cp1252ToUnicode(bytes);
}

// A printer code as hexadecimal bytes, each followed by a space ("1B 40 ").
QString hexBytes(const QByteArray& code) {
    QString text;
    for (const char byte : code)
        text += QStringLiteral("%1 ").arg(uint8_t(byte), 2, 16, QChar(u'0')).toUpper();
    return text;
}

// The number a cell starts with, 0 when none ("12  E" gives 12, "Reset" and "" give 0).
int cellNumber(const QString& cell) {
    return int(ReadLeadingNumber(cell));
}

// Column edges from widths, starting at `left`.
template <size_t N>
std::array<double, N> edges(double left, const std::array<double, N>& widths) {
    // Each edge is the previous edge plus the previous width, e.g. left 10 and widths {5, 7, ...}
    // give {10, 15, 22, ...}. The last width is never used.
    std::array<double, N> x{};
    x[0] = left;
    for (size_t i = 1; i < N; ++i) x[i] = x[i - 1] + widths[i - 1];
    return x;
}

void lineEnd(PreviewDocument& doc) {
    // An empty print with the line-end flag set, which ends the current line.
    doc.PrintAt(std::nullopt, std::nullopt, QString(), true);
}

void centred(PreviewDocument& doc, const QString& text, double x, double width) {
    // For example, a column at 100 that is 40 wide gets a text 10 wide at 115; a text wider than
    // its column starts left of x.
    doc.PrintAt(x + (width - doc.TextWidth(text)) / 2, std::nullopt, text);
}

}  // namespace

ConfigReport::ConfigReport(ConfigReportInputs inputs) : in_(std::move(inputs)) {}

ConfigReportInputs ConfigReport::InputsFromStores(const VigilMemClass& conf) {
    ConfigReportInputs inputs;
    inputs.conf = conf;
    inputs.settings = PrintSettings::Read(PrintSettingsReader::ConfigReport);
    inputs.texts = ReportTexts::FromStore(TextNumbers());
    inputs.company = CompanyIdentity::FromSettings();
    inputs.printDate = QDateTime::currentDateTime();
    return inputs;
}

const std::vector<int>& ConfigReport::TextNumbers() {
    static const std::vector<int> numbers = [] {
        // Every number that text() looks up must be in this list; the loops below add the numbered
        // ranges.
        std::vector<int> n = {ReportPage::kPageWord,
                              ReportPage::kDatePattern,
                              kTitle,
                              kYes,
                              kNo,
                              kLibrary,
                              kLibraryRow,
                              kNoScribe,
                              kMirrors,
                              kMirrorSource,
                              kMirrorTarget,
                              kNoMirror,
                              kModuleMap,
                              kChannels,
                              kModuleWord};
        for (int i = kGeneral; i <= kCodeRetN; ++i) n.push_back(i);
        // Covers the section title 20120 and the six column headings 20121 to 20126 used by
        // printScribeSettings.
        for (int i = kScribe; i <= kScribeHeadings + 5; ++i) n.push_back(i);
        for (int i = kMirrorHeadings; i < kMirrorHeadings + 10; ++i) n.push_back(i);
        for (int i = kKindNames; i < kKindNames + 4; ++i) n.push_back(i);
        return n;
    }();
    return numbers;
}

void ConfigReport::Prepare(PreviewDocument& doc) const {
    ReportPage::SetUp(doc, in_.settings);
}

void ConfigReport::DoPrintConfig(PreviewDocument& doc) {
    Prepare(doc);
    Build(doc);
}

void ConfigReport::Build(PreviewDocument& doc, const std::atomic<bool>* stop) {
    // Values print from the settings' marginV, and paragraphs wrap at the right margin.
    valueX_ = in_.settings.marginV;
    rightLimit_ = doc.ScaleWidth() - doc.MarginRight();
    ReportPage::Run(
        doc, [&](int page) { ReportPage::DrawFooter(doc, page, in_.printDate, in_.texts); },
        [&](int page) { page == 1 ? drawFirstPageHeader(doc) : drawRunningHeader(doc); },
        [&] {
            doc.StartDoc();
            doc.setCurrentX(doc.MarginLeft());
            doc.setCurrentY(bodyTop_);
            printGeneralSettings(doc);
            printLibraryTexts(doc);
            printModuleMap(doc);
            printChannels(doc, stop);
            printScribeSettings(doc, stop);
            printMirrors(doc, stop);
            doc.EndDoc();
        });
}

// --- Page events --------------------------------------------------------------------------------

// Logo, company name and address centred under it, and the title in the right half of the page.
void ConfigReport::drawFirstPageHeader(PreviewDocument& doc) {
    const PrintSettings& s = in_.settings;
    const double lineHeight = doc.TextHeight();
    // Without a logo the name starts at the logo's top; with one, a line's height below the
    // picture.
    doc.setCurrentY(s.logoTop);
    if (!in_.company.logo.isNull()) {
        doc.PaintPicture(in_.company.logo, s.logoLeft, s.logoTop, s.logoSize, s.logoSize);
        doc.setCurrentY(s.logoTop + s.logoSize + lineHeight);
    }
    // The centre of the logo's square, e.g. logoLeft 20 and size 30 give 35; the identity lines
    // are centred on it even when no logo is drawn.
    const double axis = s.logoLeft + s.logoSize / 2;
    doc.setFontBold(true);
    printIdentityLine(doc, in_.company.name, axis);
    doc.setFontBold(false);
    if (!in_.company.address.isEmpty()) {
        // Any of CR LF, CR or LF ends a line, so "A\r\nB" prints two lines; empty pieces print as
        // blank lines.
        static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
        for (const QString& line : in_.company.address.split(lineEnds)) printIdentityLine(doc, line, axis);
    }
    const double identityEnd = doc.CurrentY();

    const double size = doc.FontSize();
    doc.setFontBold(true);
    doc.setFontSize(size * 2.5);
    // The title is 2.5 times the body size, wrapped between the middle and the right edge, one
    // enlarged line from the top.
    doc.PrintParagraph(text(kTitle), doc.TextHeight(), doc.ScaleWidth() / 2, doc.ScaleWidth());
    doc.setFontBold(false);
    doc.setFontSize(size);
    // The body starts three lines under the address, and under the title when that ends lower (no
    // logo above the name): the title is never printed over.
    bodyTop_ = std::max(identityEnd, doc.CurrentY()) + 3 * lineHeight;
}

// One line centred on the logo's axis, moved to stay on the page; a line wider than the page is
// wrapped at its spaces (or where it must) and each piece placed the same way.
void ConfigReport::printIdentityLine(PreviewDocument& doc, const QString& line, double axis) {
    const double pageWidth = doc.ScaleWidth();
    std::vector<QStringView> pieces = {QStringView(line)};
    // Only a line wider than the page is wrapped, using the width of each character.
    if (doc.TextWidth(line) > pageWidth)
        pieces =
            WrapParagraph(line, pageWidth, pageWidth, [&doc](QChar c) { return doc.TextWidth(QString(c)); });
    for (const QStringView piece : pieces) {
        const QString part = piece.toString();
        const double width = doc.TextWidth(part);
        // Kept on the page: on a page 200 wide, a piece 60 wide centred at 20 moves from -10 to 0,
        // and one centred at 190 moves from 160 to 140. A piece wider than the page starts at 0.
        const double x = std::clamp(axis - width / 2, 0.0, std::max(pageWidth - width, 0.0));
        doc.PrintAt(x, std::nullopt, part, true);
    }
}

// From page 2: the configuration file's name at the right, above a line across the page.
void ConfigReport::drawRunningHeader(PreviewDocument& doc) {
    const double lineHeight = doc.TextHeight();
    const QString name = FilesPathsInstance().GetFilenameFromPath(in_.conf.Filename());
    doc.setFontUnderline(false);
    doc.setFontBold(true);
    // Right-aligned with four spaces to spare, one and a half lines above the top margin; the rule
    // goes half a line above it.
    doc.PrintAt(doc.ScaleWidth() - doc.TextWidth(name + "    "), doc.MarginTop() - 1.5 * lineHeight, name);
    doc.setFontBold(false);
    const double y = doc.MarginTop() - 0.5 * lineHeight;
    doc.Ligne(false, 0.0, y, false, doc.ScaleWidth(), y);
}

// --- Rows ---------------------------------------------------------------------------------------

void ConfigReport::title(PreviewDocument& doc, int number, bool end) {
    doc.setFontBold(true);
    doc.setFontUnderline(true);
    // Bold and underline are turned off afterwards, so the rows that follow print plain.
    doc.PrintAt(doc.MarginLeft(), std::nullopt, text(number), end);
    doc.setFontBold(false);
    doc.setFontUnderline(false);
}

void ConfigReport::row(PreviewDocument& doc, const QString& label, const QString& value) {
    doc.PrintAt(doc.MarginLeft(), std::nullopt, label);
    // The label ends nowhere; the value at valueX_ ends the line.
    doc.PrintAt(valueX_, std::nullopt, value, true);
}

void ConfigReport::codeRow(PreviewDocument& doc, int label, const QByteArray& code) {
    doc.PrintAt(doc.MarginLeft(), std::nullopt, text(label));
    // Hex codes go into a paragraph between valueX_ and rightLimit_.
    doc.PrintParagraph(hexBytes(code), std::nullopt, valueX_, rightLimit_);
}

QString ConfigReport::yesNo(bool value) const {
    return text(value ? kYes : kNo);
}

QString ConfigReport::kindName(int module, int channel) const {
    return text(kKindNames + VoieType(in_.conf.VoieConfig(module, channel)));
}

// --- Sections -----------------------------------------------------------------------------------

void ConfigReport::printGeneralSettings(PreviewDocument& doc) {
    const VigilMemClass& c = in_.conf;
    title(doc, kGeneral, true);
    row(doc, text(kSpeedM), QString::number(c.VitesseModbusM()));
    row(doc, text(kSpeedE), QString::number(c.VitesseModbusE()));
    row(doc, text(kSpeedImp), QString::number(c.VitesseImp()));
    row(doc, text(kImpGestion), yesNo(c.ImpGestion()));
    row(doc, text(kImp80Cols), yesNo(c.Imp80Cols()));
    codeRow(doc, kCodeChgt, c.ImpCodeChgt());
    codeRow(doc, kCodeRetN, c.ImpCodeRetN());
    lineEnd(doc);
}

void ConfigReport::printLibraryTexts(PreviewDocument& doc) {
    title(doc, kLibrary, true);
    for (int n = 1; n <= kLibraryTexts; ++n)
        row(doc, text(kLibraryRow) + QString::number(n), unitText(in_.conf.TexteStandard(n - 1)));
    lineEnd(doc);
}

// Eight columns of eight modules: modules 1-8 down the first column, 57-64 down the last.
void ConfigReport::printModuleMap(PreviewDocument& doc) {
    title(doc, kModuleMap, true);
    const double left = doc.MarginLeft();
    const double step = (rightLimit_ - left) / 8;
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            // Column-major: row 0 of column 1 is m = 8, printed as module 09.
            const int m = c * 8 + r;
            doc.PrintAt(left + c * step, std::nullopt,
                        ReportPage::TwoDigits(m + 1) + " : " + ModuleTypeName(in_.conf.ModuleType(m)));
        }
        lineEnd(doc);
    }
    lineEnd(doc);
}

// For each module present, its heading and its channels in four columns, running down the columns.
void ConfigReport::printChannels(PreviewDocument& doc, const std::atomic<bool>* stop) {
    title(doc, kChannels, true);
    const double left = doc.MarginLeft();
    const double step = (rightLimit_ - left) / 4;
    for (int m = 0; m < kModules; ++m) {
        ReportPage::ThrowIfStopped(stop);
        const int16_t type = in_.conf.ModuleType(m);
        // Type 0 marks a missing module, which gets neither heading nor channels.
        if (type == 0)
            continue;
        lineEnd(doc);
        // A module's heading never ends a page: it stays with its first row of channels.
        ReportPage::KeepTogether(doc, 2);
        doc.setFontBold(true);
        doc.PrintAt(std::nullopt, std::nullopt,
                    text(kModuleWord) + " " + QString::number(m + 1) + " : " + ModuleTypeName(type), true);
        doc.setFontBold(false);
        const int count = ModuleSlotNum(type, 0);
        // With count 16 there are four rows: row 0 prints channels 0, 4, 8 and 12, so the channels
        // run down each column.
        for (int r = 0; r < count / 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                const int ch = r + (k * count) / 4;
                doc.PrintAt(left + k * step, std::nullopt,
                            SlotName(type, ch, 2, -1) + " : " + kindName(m, ch));
            }
            lineEnd(doc);
        }
    }
    lineEnd(doc);
}

// The channels with a scribe setting: module, channel, printed, sent to the PC, library text and
// special text (wrapped in the last column).
void ConfigReport::printScribeSettings(PreviewDocument& doc, const std::atomic<bool>* stop) {
    const VigilMemClass& c = in_.conf;
    // Column widths come from sample texts in the current font; the last column takes whatever is
    // left up to rightLimit_.
    const double numberWidth = doc.TextWidth("   00   ");
    const double markWidth = doc.TextWidth("   X   ");
    const std::array<double, 6> widths = {
        numberWidth, numberWidth, markWidth, markWidth, doc.TextWidth(" XXXXXXXXXX"), 0.0};
    std::array<double, 6> x = edges(doc.MarginLeft(), widths);
    std::array<double, 6> w = widths;
    w[5] = rightLimit_ - x[5];

    title(doc, kScribe, false);
    // Module numbers here start at 1, so 0 means no row printed yet. The headings come before the
    // first row only, and a blank line separates modules.
    int previousModule = 0;
    for (int j = 1; j <= kModules; ++j) {
        ReportPage::ThrowIfStopped(stop);
        for (int k = 1; k <= kChannelsPerModule; ++k) {
            const bool print = c.ScribPrint(j - 1, k - 1);
            const bool cdg = c.ScribCdg(j - 1, k - 1);
            const int special = c.ScribSpeText(j - 1, k - 1);
            // A channel that is not printed, not sent and has no special text gets no row.
            if (!print && !cdg && special == 0)
                continue;
            if (previousModule == 0) {
                lineEnd(doc);
                for (int i = 0; i < 6; ++i) centred(doc, text(kScribeHeadings + i), x[i], w[i]);
                lineEnd(doc);
            } else if (j != previousModule) {
                lineEnd(doc);
            }
            previousModule = j;
            const int library = c.ScribStdText(j - 1, k - 1);
            doc.PrintAt(x[0], std::nullopt, "  " + ReportPage::TwoDigits(j));
            doc.PrintAt(x[1], std::nullopt, "  " + ReportPage::TwoDigits(k));
            if (print)
                doc.PrintAt(x[2], std::nullopt, "  X");
            if (cdg)
                doc.PrintAt(x[3], std::nullopt, "  X");
            // Library numbers start at 1; 0 means no library text.
            if (library > 0)
                doc.PrintAt(x[4], std::nullopt, unitText(c.TexteStandard(library - 1)) + " ");
            doc.PrintParagraph(unitText(c.ScribTexte(special)), std::nullopt, x[5] + doc.TextWidth("  "),
                               rightLimit_);
        }
    }
    // With no row at all, the "none" text stands at the value column in place of the table.
    if (previousModule == 0)
        doc.PrintAt(valueX_, std::nullopt, text(kNoScribe), true);
}

// Every mirror entry of the modules present: the source channel, an arrow, the target channel and
// the mirror's mode (I, P or R).
void ConfigReport::printMirrors(PreviewDocument& doc, const std::atomic<bool>* stop) {
    const VigilMemClass& c = in_.conf;
    const double textWidth = rightLimit_ - doc.MarginLeft();
    std::array<double, 10> w{};
    // The percentages add up to 100, so the ten columns span the text width; with a width of 180,
    // the first column is 13.5 wide.
    for (size_t i = 0; i < w.size(); ++i) w[i] = kMirrorWidths[i] * textWidth / 100;
    const std::array<double, 10> x = edges(doc.MarginLeft(), w);
    const auto groupHeading = [&](int number, size_t first, size_t last) {
        // The group's span runs from the left of its first column to the right of its last, and
        // the heading is centred in it, rounded to whole units.
        const double span = std::round(x[last] + w[last] - x[first]);
        doc.PrintAt(std::round((span - doc.TextWidth(text(number))) / 2 + x[first]), std::nullopt,
                    text(number));
    };

    lineEnd(doc);
    title(doc, kMirrors, false);
    // Module indexes start at 0 here, so -1 means no row printed yet; the two heading lines come
    // before the first row only.
    int previousModule = -1;
    for (int m = 0; m < kModules; ++m) {
        ReportPage::ThrowIfStopped(stop);
        const int16_t type = c.ModuleType(m);
        if (type == 0)
            continue;
        for (int ch = 0; ch < kChannelsPerModule; ++ch) {
            for (int e = 0; e < kMirrorEntries; ++e) {
                const int target = c.MiroirModule(m, ch, e);
                // Target modules count from 1; an entry below 1 is empty.
                if (target < 1)
                    continue;
                if (previousModule < 0) {
                    lineEnd(doc);
                    groupHeading(kMirrorSource, 0, 3);
                    groupHeading(kMirrorTarget, 5, 9);
                    lineEnd(doc);
                    for (size_t i = 0; i < 10; ++i) centred(doc, text(kMirrorHeadings + int(i)), x[i], w[i]);
                    lineEnd(doc);
                } else if (m != previousModule) {
                    lineEnd(doc);
                }
                previousModule = m;

                const int mode = c.MiroirType(m, ch, e);
                const int16_t targetType = c.ModuleType(target - 1);
                std::array<QString, 10> cell;
                cell[0] = ReportPage::TwoDigits(m + 1);
                cell[1] = ModuleTypeName(type);
                cell[2] = SlotName(type, ch, 3, -1);
                // Only a source cell that starts with a channel number gets a kind.
                if (cellNumber(cell[2]) > 0)
                    cell[3] = kindName(m, ch);
                cell[4] = "-->";
                cell[5] = ReportPage::TwoDigits(target);
                cell[6] = ModuleTypeName(targetType);
                // Only modes 0 and 1 name a target channel; MiroirVoie counts from 1, hence the
                // -1.
                if (mode == 0 || mode == 1) {
                    cell[7] = SlotName(targetType, c.MiroirVoie(m, ch, e) - 1, 0, -1);
                    // A target without a channel number has no kind.
                    if (const int targetChannel = cellNumber(cell[7]); targetChannel > 0)
                        cell[8] = kindName(target - 1, targetChannel - 1);
                }
                // Modes 0, 1 and 2 print as I, P and R; any other mode leaves the cell empty.
                if (mode < 3)
                    cell[9] = QString(QStringLiteral("IPR")[mode]);
                for (size_t i = 0; i < 10; ++i) centred(doc, cell[i], x[i], w[i]);
                lineEnd(doc);
            }
        }
    }
    // No entry in any module present: the "none" text replaces the table.
    if (previousModule < 0)
        doc.PrintAt(valueX_, std::nullopt, text(kNoMirror), true);
}
