#pragma once

#include <QString>
#include <array>
#include <optional>

#include "PageGeometry.h"

// The print settings of both reports: ini section "Print", read and written here only.
//
// Each reader has its own defaults for the keys the file lacks:
//   | key          | dialog | configuration report | history report              |
//   | MarginR      | 10     | 20                   | 10                          |
//   | MarginV      | —      | 120                  | —                           |
//   | HistoWidthn  | empty  | —                    | 38, 15, 15, 15, 45, 130, —  |
// and in common: PrinterName the default device (PrinterDevices), Orientation 1, FontName and FontSize
// the default report font (Liberation Sans 10), MarginL, MarginT, MarginB 20, LogoTop 0, LogoLeft 10,
// LogoSize 25. Numbers are read from the leading number of their text (0 when there is none);
// Orientation is landscape for "2" and portrait for anything else; a MarginV that is not a number
// takes its default, and so does an empty history width (the dialog stores the widths as typed, empty
// ones included, so that without this one OK of the dialog would print every history column at 0 mm,
// over its neighbours). Every value read is brought into its range (PrintLimits), and margins that would
// leave less than three lines of text on the selected device's page fall back to the defaults.
enum class PrintSettingsReader { Dialog, ConfigReport, HistoryReport };

namespace PrintLimits {
inline constexpr double kFontSizeMin = 6, kFontSizeMax = 16;  // points
inline constexpr double kMarginMin = 0, kMarginMax = 100;     // millimetres
inline constexpr double kLogoSizeMin = 1, kLogoSizeMax = 100;
inline constexpr double kLogoPositionMax = 400;
inline constexpr double kColumnMax = 400;  // MarginV and history widths
inline constexpr int kBodyLines = 3;
}  // namespace PrintLimits

struct PrintSettings {
    QString printerName;
    int orientation = 1;  // 1 portrait, 2 landscape
    QString fontName;
    double fontSize = 10;
    double marginL = 20, marginR = 10, marginT = 20, marginB = 20;
    double marginV = 120;  // the configuration report's value column
    double logoTop = 0, logoLeft = 10, logoSize = 25;
    // "HistoWidth1" to "HistoWidth7" as stored: the dialog shows and writes them as typed.
    std::array<QString, 7> histoWidthText;

    static PrintSettings Read(PrintSettingsReader reader);
    // Writes every key the dialog edits (MarginV is not one of them).
    void Write() const;

    // Width of history column n (1 to 7), from its text, within 0 and PrintLimits::kColumnMax.
    double HistoWidth(int n) const;
    // The sheet and printable area of the selected device in the selected orientation.
    PageGeometry Geometry() const;
};

// Which rule a set of settings breaks.
enum class PrintSettingsFault { None, FontSize, Margins, Logo };

// The checks of the dialog's OK: font size within its limits; each margin within its limits and the
// body between them at least three lines of the font high and wide on `page`; the logo side within
// its limits and the logo on the sheet.
PrintSettingsFault CheckFontSize(const PrintSettings& settings);
PrintSettingsFault CheckMargins(const PrintSettings& settings, const PageGeometry& page);
PrintSettingsFault CheckLogo(const PrintSettings& settings, const PageGeometry& page);

// The first value stored in section "Print" that `reader` cannot take as it stands, in one line
// ("Print/Orientation is \"x\": 1 or 2 expected"), or nothing when every value it reads is good:
// Orientation other than 1 or 2; a font size, margin, value column (MarginV), logo value or history
// width that is not a number or lies outside its limits; margins that leave less than three lines of
// text on the page of `deviceName` (empty: the stored device) in the stored orientation. Keys absent
// from the file and empty history widths are good (their defaults are). The reports themselves take such
// values as Read() brings them back into range; tavo-cli refuses them (exit 78), so that a wrong setting is
// not printed over silently.
std::optional<QString> StoredPrintSettingFault(PrintSettingsReader reader, const QString& deviceName = {});

// A number as the user types it: digits, an optional sign and decimal part (point or comma), blanks
// around; nothing otherwise.
std::optional<double> ParseSettingNumber(const QString& text);

// The decimal text of a number as the settings show and store it ("20", "10.5").
QString SettingNumberText(double value);
