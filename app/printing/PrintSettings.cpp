/*
 * Reads and writes the "Print" section of the ini file as PrintSettings and checks the values
 * against PrintLimits and the page of the chosen device. Read clamps each number into its range
 * and falls back to defaults, so the settings it returns are always usable;
 * StoredPrintSettingFault instead inspects the raw stored text and reports the first bad key. Both
 * use CheckMargins, which measures the room left between margins in lines of the configured font.
 * ParseSettingNumber is the strict parser for checking values, while reading uses the laxer
 * ReadLeadingNumber.
 */
#include "PrintSettings.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "IniFile.h"
#include "NumberText.h"
#include "PrinterDevices.h"
#include "TextMetrics.h"

namespace {

const QString kSection = QStringLiteral("Print");
// One default per HistoWidth1 to HistoWidth7, in millimetres; the seventh is empty, so that column
// gets no default width.
const std::array<const char*, 7> kHistoryDefaults = {"38", "15", "15", "15", "45", "130", ""};

QString histoKey(int n) {
    return QStringLiteral("HistoWidth%1").arg(n);
}

// The default is written as text so GetIniParam can return it when the key is missing. A value
// that cannot be read as a finite number gives the fallback unclamped; any other value is clamped,
// so "500" for a margin becomes kMarginMax.
double readNumber(const char* key, double fallback, double low, double high) {
    const QString text = GetIniParam(kSection, key, SettingNumberText(fallback));
    const double value = ReadLeadingNumber(text);
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

double lineHeightMm(const PrintSettings& s) {
    FontSpec font;
    font.family = s.fontName;
    font.sizePt = s.fontSize;
    return TextMetrics::LineHeightMm(font);
}

// NaN fails both comparisons, so a NaN value is always out of range.
bool within(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

}  // namespace

PrintSettings PrintSettings::Read(PrintSettingsReader reader) {
    using namespace PrintLimits;
    const FontSpec defaultFont = PrinterDevices::DefaultFont();
    // The configuration report defaults to a right margin of 20 mm, the history report to 10 mm;
    // the same value is restored below when the margins do not fit.
    const double defaultMarginR = reader == PrintSettingsReader::ConfigReport ? 20 : 10;
    PrintSettings s;
    s.printerName = GetIniParam(kSection, "PrinterName", PrinterDevices::DefaultDeviceName());
    // Any text but "2" after trimming, including an empty or unknown value, gives portrait (1).
    s.orientation = GetIniParam(kSection, "Orientation", "1").trimmed() == "2" ? 2 : 1;
    s.fontName = GetIniParam(kSection, "FontName", defaultFont.family);
    if (s.fontName.trimmed().isEmpty())
        s.fontName = defaultFont.family;
    s.fontSize = readNumber("FontSize", defaultFont.sizePt, kFontSizeMin, kFontSizeMax);
    s.marginL = readNumber("MarginL", 20, kMarginMin, kMarginMax);
    s.marginR = readNumber("MarginR", defaultMarginR, kMarginMin, kMarginMax);
    s.marginT = readNumber("MarginT", 20, kMarginMin, kMarginMax);
    s.marginB = readNumber("MarginB", 20, kMarginMin, kMarginMax);
    // The strict parser is used here, so a value with trailing text such as "120mm" falls back to
    // 120 instead of being read as its leading number.
    const std::optional<double> marginV = ParseSettingNumber(GetIniParam(kSection, "MarginV", "120"));
    s.marginV = marginV ? std::clamp(*marginV, 0.0, kColumnMax) : 120.0;
    s.logoTop = readNumber("LogoTop", 0, 0, kLogoPositionMax);
    s.logoLeft = readNumber("LogoLeft", 10, 0, kLogoPositionMax);
    s.logoSize = readNumber("LogoSize", 25, kLogoSizeMin, kLogoSizeMax);
    for (int n = 1; n <= 7; ++n) {
        const bool report = reader == PrintSettingsReader::HistoryReport;
        // Only the history reader supplies width defaults; the configuration reader keeps the
        // stored text as it is, empty or not.
        const QString fallback = report ? kHistoryDefaults[n - 1] : "";
        const QString stored = GetIniParam(kSection, histoKey(n), fallback);
        // The dialog stores the widths as typed, empty ones too (all of them on a first OK): for the
        // report an empty width is its default, not a column of no width under its neighbour.
        s.histoWidthText[n - 1] = report && stored.trimmed().isEmpty() ? fallback : stored;
    }
    // Each margin was clamped on its own, but together they can still leave too little room on
    // this device's page; all four then go back to their defaults at once.
    if (CheckMargins(s, s.Geometry()) != PrintSettingsFault::None) {
        s.marginL = s.marginT = s.marginB = 20;
        s.marginR = defaultMarginR;
    }
    return s;
}

void PrintSettings::Write() const {
    SetIniParam(kSection, "PrinterName", printerName);
    SetIniParam(kSection, "Orientation", orientation == 2 ? "2" : "1");
    SetIniParam(kSection, "FontSize", SettingNumberText(fontSize));
    SetIniParam(kSection, "FontName", fontName);
    SetIniParam(kSection, "MarginL", SettingNumberText(marginL));
    SetIniParam(kSection, "MarginR", SettingNumberText(marginR));
    SetIniParam(kSection, "MarginT", SettingNumberText(marginT));
    SetIniParam(kSection, "MarginB", SettingNumberText(marginB));
    SetIniParam(kSection, "LogoTop", SettingNumberText(logoTop));
    SetIniParam(kSection, "LogoLeft", SettingNumberText(logoLeft));
    SetIniParam(kSection, "LogoSize", SettingNumberText(logoSize));
    for (int n = 1; n <= 7; ++n) SetIniParam(kSection, histoKey(n), histoWidthText[n - 1]);
}

// The argument n is 1-based; at() throws std::out_of_range outside 1 to 7. Text that yields no
// finite number gives 0 mm.
double PrintSettings::HistoWidth(int n) const {
    const double value = ReadLeadingNumber(histoWidthText.at(size_t(n - 1)));
    return std::isfinite(value) ? std::clamp(value, 0.0, PrintLimits::kColumnMax) : 0.0;
}

PageGeometry PrintSettings::Geometry() const {
    return PrinterDevices::Geometry(printerName, orientation);
}

PrintSettingsFault CheckFontSize(const PrintSettings& s) {
    return within(s.fontSize, PrintLimits::kFontSizeMin, PrintLimits::kFontSizeMax)
               ? PrintSettingsFault::None
               : PrintSettingsFault::FontSize;
}

PrintSettingsFault CheckMargins(const PrintSettings& s, const PageGeometry& page) {
    using namespace PrintLimits;
    for (double margin : {s.marginL, s.marginR, s.marginT, s.marginB})
        if (!within(margin, kMarginMin, kMarginMax))
            return PrintSettingsFault::Margins;
    // The body must hold kBodyLines lines of the configured font both down and across. For
    // example, with a printable height of 287 mm and top and bottom margins of 20 mm, 247 mm must
    // be at least that many line heights.
    const double body = kBodyLines * lineHeightMm(s);
    const bool fits = page.printableMm.height() - s.marginT - s.marginB >= body &&
                      page.printableMm.width() - s.marginL - s.marginR >= body;
    return fits ? PrintSettingsFault::None : PrintSettingsFault::Margins;
}

PrintSettingsFault CheckLogo(const PrintSettings& s, const PageGeometry& page) {
    using namespace PrintLimits;
    // The logo is measured against the whole sheet, not the printable area, because its position
    // is taken from the sheet's edge.
    const bool fits = within(s.logoSize, kLogoSizeMin, kLogoSizeMax) &&
                      within(s.logoTop, 0, kLogoPositionMax) && within(s.logoLeft, 0, kLogoPositionMax) &&
                      s.logoTop + s.logoSize <= page.sheetMm.height() &&
                      s.logoLeft + s.logoSize <= page.sheetMm.width();
    return fits ? PrintSettingsFault::None : PrintSettingsFault::Logo;
}

namespace {

// A key of section "Print" as stored, or nothing when the file does not hold it.
std::optional<QString> storedValue(const QString& key) {
    // GetIniParam returns this marker only when the key is missing, so an empty stored value can
    // still be told apart from an absent one.
    static const QString absent = QStringLiteral("\x01absent");
    const QString value = GetIniParam(kSection, key, absent);
    if (value == absent)
        return std::nullopt;
    return value;
}

std::optional<QString> numberFault(const QString& key, double low, double high, bool emptyIsZero = false) {
    const std::optional<QString> stored = storedValue(key);
    // A missing key is not a fault because Read uses the default for it. With emptyIsZero, a blank
    // history width also passes.
    if (!stored || (emptyIsZero && stored->trimmed().isEmpty()))
        return std::nullopt;
    const std::optional<double> value = ParseSettingNumber(*stored);
    if (value && within(*value, low, high))
        return std::nullopt;
    return QStringLiteral("Print/%1 is \"%2\": a number from %3 to %4 expected")
        .arg(key, *stored, SettingNumberText(low), SettingNumberText(high));
}

}  // namespace

std::optional<QString> StoredPrintSettingFault(PrintSettingsReader reader, const QString& deviceName) {
    using namespace PrintLimits;
    if (const std::optional<QString> orientation = storedValue("Orientation")) {
        const QString text = orientation->trimmed();
        if (text != "1" && text != "2")
            return QStringLiteral("Print/Orientation is \"%1\": 1 or 2 expected").arg(*orientation);
    }
    // The checks run in a fixed order, and the first fault in that order is the one reported.
    std::vector<std::optional<QString>> faults = {
        numberFault("FontSize", kFontSizeMin, kFontSizeMax), numberFault("MarginL", kMarginMin, kMarginMax),
        numberFault("MarginR", kMarginMin, kMarginMax), numberFault("MarginT", kMarginMin, kMarginMax),
        numberFault("MarginB", kMarginMin, kMarginMax)};
    if (reader == PrintSettingsReader::ConfigReport) {
        faults.push_back(numberFault("MarginV", 0, kColumnMax));
        faults.push_back(numberFault("LogoTop", 0, kLogoPositionMax));
        faults.push_back(numberFault("LogoLeft", 0, kLogoPositionMax));
        faults.push_back(numberFault("LogoSize", kLogoSizeMin, kLogoSizeMax));
    }
    if (reader == PrintSettingsReader::HistoryReport)
        for (int n = 1; n <= 7; ++n) faults.push_back(numberFault(histoKey(n), 0, kColumnMax, true));
    for (const std::optional<QString>& fault : faults)
        if (fault)
            return fault;
    // The margins as stored, on the page of the device in the stored orientation.
    PrintSettings stored = PrintSettings::Read(reader);
    // A device name from the caller replaces the stored printer, so the margins can be checked
    // against a device the user is about to choose.
    if (!deviceName.isEmpty())
        stored.printerName = deviceName;
    const auto margin = [](const char* key, double& field) {
        if (const std::optional<QString> text = storedValue(key))
            field = ParseSettingNumber(*text).value_or(field);
    };
    margin("MarginL", stored.marginL);
    margin("MarginR", stored.marginR);
    margin("MarginT", stored.marginT);
    margin("MarginB", stored.marginB);
    if (CheckMargins(stored, stored.Geometry()) != PrintSettingsFault::None)
        return QStringLiteral(
            "Print/MarginL, MarginR, MarginT, MarginB leave less than three lines of text on the page");
    return std::nullopt;
}

std::optional<double> ParseSettingNumber(const QString& text) {
    // Accepts an optional sign, digits, and an optional "." or "," followed by digits, with spaces
    // around. "1,5" gives 1.5, while ".5", "5." and "1e3" are all rejected.
    static const QRegularExpression number(R"(^\s*([+-]?\d+(?:[.,]\d+)?)\s*$)");
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).replace(',', '.').toDouble();
}

QString SettingNumberText(double value) {
    // Ten significant digits in %g style, so 20 is written as "20" and 12.5 as "12.5", with no
    // trailing zeros.
    return QString::number(value, 'g', 10);
}
