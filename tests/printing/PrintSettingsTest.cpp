// The print settings in the ini file: each reader's defaults, tolerant numbers brought into range,
// margins that leave no body, and the one writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DataDirectory.h"
#include "IniFile.h"
#include "PrintSettings.h"

namespace {

// Each test gets its own data directory, so the ini file starts absent and its writes vanish with
// the temporary directory.
class PrintSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes after the override, so the new directory is the one used.
        DataDirectory::SetOverride(dir.path());
        DataDirectory::Reset();
    }
    void TearDown() override {
        // Clears the override so later tests use the normal data directory.
        DataDirectory::SetOverride(QString());
        DataDirectory::Reset();
    }
    // Writes one key of the "Print" section.
    void set(const char* key, const QString& value) { SetIniParam("Print", key, value); }
    QString iniText() const {
        QFile file(IniFileName());
        // The whole ini text, or an empty string when the file is missing.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;
};

}  // namespace

// All three readers share these defaults. They differ in the right margin, and only the
// configuration report is checked for the value column at 120.
TEST_F(PrintSettingsTest, EachReaderHasItsOwnDefaults) {
    const PrintSettings dialog = PrintSettings::Read(PrintSettingsReader::Dialog);
    const PrintSettings config = PrintSettings::Read(PrintSettingsReader::ConfigReport);
    const PrintSettings history = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    for (const PrintSettings* s : {&dialog, &config, &history}) {
        EXPECT_EQ(s->printerName, "PDF file");
        EXPECT_EQ(s->orientation, 1);
        EXPECT_EQ(s->fontName, "Liberation Sans");
        EXPECT_DOUBLE_EQ(s->fontSize, 10);
        EXPECT_DOUBLE_EQ(s->marginL, 20);
        EXPECT_DOUBLE_EQ(s->marginT, 20);
        EXPECT_DOUBLE_EQ(s->marginB, 20);
        EXPECT_DOUBLE_EQ(s->logoTop, 0);
        EXPECT_DOUBLE_EQ(s->logoLeft, 10);
        EXPECT_DOUBLE_EQ(s->logoSize, 25);
    }
    EXPECT_DOUBLE_EQ(dialog.marginR, 10);
    EXPECT_DOUBLE_EQ(config.marginR, 20);
    EXPECT_DOUBLE_EQ(history.marginR, 10);
    EXPECT_DOUBLE_EQ(config.marginV, 120);
    EXPECT_EQ(dialog.histoWidthText[0], "");
    const double widths[7] = {38, 15, 15, 15, 45, 130, 0};
    // HistoWidth is numbered from 1: seven widths, the last of them 0.
    for (int n = 1; n <= 7; ++n) EXPECT_DOUBLE_EQ(history.HistoWidth(n), widths[n - 1]) << n;
    EXPECT_FALSE(QFile::exists(IniFileName()));  // reading writes nothing
}

// Read takes the number a value starts with and clamps it to its range. When no number leads, it
// falls back to 0, or to the reader's default where it has one.
TEST_F(PrintSettingsTest, ValuesAreReadTolerantlyAndBroughtIntoRange) {
    struct Case {
        const char* key;
        const char* stored;
        double PrintSettings::*field;
        double expected;
    };
    // Worked cases: "15mm" gives 15, "-5" gives 0, "250" gives 100, font size 5 gives 6 and 40
    // gives 16, logo size 0 gives 1. "abc" gives MarginV its default of 120 but gives MarginL 0.
    const Case cases[] = {
        {"MarginL", "15mm", &PrintSettings::marginL, 15},
        {"MarginL", "abc", &PrintSettings::marginL, 0},
        {"MarginT", "-5", &PrintSettings::marginT, 0},
        {"MarginR", "250", &PrintSettings::marginR, 100},
        {"FontSize", "5", &PrintSettings::fontSize, 6},
        {"Fontsize", "40", &PrintSettings::fontSize, 16},  // key names compare without case
        {"FontSize", "11.5", &PrintSettings::fontSize, 11.5},
        {"LogoSize", "0", &PrintSettings::logoSize, 1},
        {"LogoTop", "12.5 mm", &PrintSettings::logoTop, 12.5},
        {"MarginV", "abc", &PrintSettings::marginV, 120},
        {"MarginV", "90", &PrintSettings::marginV, 90},
    };
    for (const Case& c : cases) {
        // The section is emptied first, so each case reads with only its one key set.
        DelIniSection("Print");
        set(c.key, c.stored);
        EXPECT_DOUBLE_EQ(PrintSettings::Read(PrintSettingsReader::ConfigReport).*c.field, c.expected)
            << c.key << " = " << c.stored;
    }
    // Only 2, with spaces trimmed, reads as landscape; 3 and text fall back to 1.
    const std::pair<const char*, int> orientations[] = {{"2", 2}, {"1", 1}, {"3", 1}, {"x", 1}, {" 2 ", 2}};
    for (const auto& [stored, expected] : orientations) {
        set("Orientation", stored);
        EXPECT_EQ(PrintSettings::Read(PrintSettingsReader::Dialog).orientation, expected) << stored;
    }
    set("HistoWidth3", "1000");
    set("HistoWidth4", "wide");
    const PrintSettings history = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    // A width of 1000 is clamped to 400; "wide" reads as 0, yet its text is kept.
    EXPECT_DOUBLE_EQ(history.HistoWidth(3), 400);
    EXPECT_DOUBLE_EQ(history.HistoWidth(4), 0);
    EXPECT_EQ(history.histoWidthText[3], "wide");  // kept as stored for the dialog
}

// The dialog stores every width as typed, empty ones too: the report then takes an empty width as its
// default, and the dialog shows it empty again.
TEST_F(PrintSettingsTest, AnEmptyHistoryWidthTakesItsDefault) {
    // Empty widths read as their defaults, while the typed 20 replaces column 2's default of 15.
    PrintSettings typed = PrintSettings::Read(PrintSettingsReader::Dialog);
    typed.histoWidthText = {"", "20", "", "", "", "", ""};
    typed.Write();
    const PrintSettings history = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    const double widths[7] = {38, 20, 15, 15, 45, 130, 0};
    for (int n = 1; n <= 7; ++n) EXPECT_DOUBLE_EQ(history.HistoWidth(n), widths[n - 1]) << n;
    EXPECT_EQ(PrintSettings::Read(PrintSettingsReader::Dialog).histoWidthText, typed.histoWidthText);
    // Empty widths are not reported as a stored fault.
    EXPECT_EQ(StoredPrintSettingFault(PrintSettingsReader::HistoryReport), std::nullopt);
    set("HistoWidth1", "0");  // a width of 0 is one the user asked for
    EXPECT_DOUBLE_EQ(PrintSettings::Read(PrintSettingsReader::HistoryReport).HistoWidth(1), 0);
}

TEST_F(PrintSettingsTest, MarginsThatLeaveNoBodyFallBackToTheDefaults) {
    set("Orientation", "2");  // A4 landscape: 210 mm high
    set("MarginT", "100");
    set("MarginB", "100");
    set("MarginL", "5");
    // Landscape A4 is 210 mm high, and 100 + 100 leaves 10 mm. That is too little, so all four
    // margins fall back to their defaults, MarginL included, although 5 alone was valid.
    PrintSettings s = PrintSettings::Read(PrintSettingsReader::ConfigReport);
    EXPECT_DOUBLE_EQ(s.marginT, 20);
    EXPECT_DOUBLE_EQ(s.marginB, 20);
    EXPECT_DOUBLE_EQ(s.marginL, 20);
    EXPECT_DOUBLE_EQ(s.marginR, 20);
    set("Orientation", "1");  // portrait: 97 mm remain, plenty
    // In portrait, 97 mm remain, so the stored margins are kept.
    s = PrintSettings::Read(PrintSettingsReader::ConfigReport);
    EXPECT_DOUBLE_EQ(s.marginT, 100);
    EXPECT_DOUBLE_EQ(s.marginL, 5);
}

TEST_F(PrintSettingsTest, WriteThenReadGivesTheSameSettings) {
    set("Fontsize", "9");  // the same key under another case is replaced, not doubled
    // Write must replace the pre-set "Fontsize" key, so "ontsize=" appears once whatever its case.
    PrintSettings s = PrintSettings::Read(PrintSettingsReader::Dialog);
    s.printerName = "Office";
    s.orientation = 2;
    s.fontName = "Liberation Serif";
    s.fontSize = 11.5;
    s.marginL = 25;
    s.marginR = 12;
    s.marginT = 18;
    s.marginB = 15.5;
    s.logoTop = 3;
    s.logoLeft = 12;
    s.logoSize = 30;
    // The invalid "x" and the empty texts must round-trip exactly as typed.
    s.histoWidthText = {"40", "", "16", "x", "", "", ""};
    s.Write();
    const PrintSettings back = PrintSettings::Read(PrintSettingsReader::Dialog);
    EXPECT_EQ(back.printerName, "Office");
    EXPECT_EQ(back.orientation, 2);
    EXPECT_EQ(back.fontName, "Liberation Serif");
    EXPECT_DOUBLE_EQ(back.fontSize, 11.5);
    EXPECT_DOUBLE_EQ(back.marginL, 25);
    EXPECT_DOUBLE_EQ(back.marginR, 12);
    EXPECT_DOUBLE_EQ(back.marginT, 18);
    EXPECT_DOUBLE_EQ(back.marginB, 15.5);
    EXPECT_DOUBLE_EQ(back.logoTop, 3);
    EXPECT_DOUBLE_EQ(back.logoLeft, 12);
    EXPECT_DOUBLE_EQ(back.logoSize, 30);
    EXPECT_EQ(back.histoWidthText, s.histoWidthText);
    const QString ini = iniText();
    EXPECT_EQ(ini.count("ontsize=", Qt::CaseInsensitive), 1) << ini.toStdString();
    EXPECT_TRUE(ini.contains("HistoWidth2=\n") ||
                ini.contains("HistoWidth2=\r\n"));  // written also when empty
    EXPECT_FALSE(ini.contains("MarginV"));          // the dialog does not edit it
}

TEST_F(PrintSettingsTest, ChecksOfTheDialog) {
    // The page geometry for the default settings, where every check passes.
    const PageGeometry a4 = PrintSettings::Read(PrintSettingsReader::Dialog).Geometry();
    PrintSettings s = PrintSettings::Read(PrintSettingsReader::Dialog);
    EXPECT_EQ(CheckFontSize(s), PrintSettingsFault::None);
    EXPECT_EQ(CheckMargins(s, a4), PrintSettingsFault::None);
    EXPECT_EQ(CheckLogo(s, a4), PrintSettingsFault::None);

    struct Case {
        const char* name;
        std::function<void(PrintSettings&)> change;
        PrintSettingsFault fault;
    };
    const Case cases[] = {
        {"font size 5", [](PrintSettings& p) { p.fontSize = 5; }, PrintSettingsFault::FontSize},
        {"font size 17", [](PrintSettings& p) { p.fontSize = 17; }, PrintSettingsFault::FontSize},
        {"negative margin", [](PrintSettings& p) { p.marginL = -1; }, PrintSettingsFault::Margins},
        {"margin above 100", [](PrintSettings& p) { p.marginB = 101; }, PrintSettingsFault::Margins},
        {"body of two lines",
         [](PrintSettings& p) {
             p.marginT = 100;
             p.marginB = 100;
             p.orientation = 2;
         },
         PrintSettingsFault::Margins},
        {"logo side 0", [](PrintSettings& p) { p.logoSize = 0; }, PrintSettingsFault::Logo},
        {"logo off the sheet", [](PrintSettings& p) { p.logoLeft = 200; }, PrintSettingsFault::Logo},
        {"logo above the sheet", [](PrintSettings& p) { p.logoTop = -1; }, PrintSettingsFault::Logo},
    };
    // The checks run in order: font, then margins, then logo. The first fault found is the one
    // reported.
    for (const Case& c : cases) {
        PrintSettings changed = s;
        c.change(changed);
        const PageGeometry page = changed.Geometry();
        const PrintSettingsFault found =
            CheckFontSize(changed) != PrintSettingsFault::None        ? CheckFontSize(changed)
            : CheckMargins(changed, page) != PrintSettingsFault::None ? CheckMargins(changed, page)
                                                                      : CheckLogo(changed, page);
        EXPECT_EQ(found, c.fault) << c.name;
    }
    // Three lines of 10 pt Liberation Sans (1.117 em, 3.94 mm each) between landscape margins.
    PrintSettings tight = s;
    tight.orientation = 2;
    tight.marginT = 100;
    // A body of 3 × 3.93 = 11.79 mm is under three lines and fails; 3 × 3.95 = 11.85 mm passes.
    // The body must hold three lines.
    tight.marginB = 210 - 100 - 3 * 3.93;
    EXPECT_EQ(CheckMargins(tight, tight.Geometry()), PrintSettingsFault::Margins);
    tight.marginB = 210 - 100 - 3 * 3.95;
    EXPECT_EQ(CheckMargins(tight, tight.Geometry()), PrintSettingsFault::None);
}

// ParseSettingNumber takes the whole trimmed text. A comma works as the decimal sign and a sign is
// allowed, but units, exponents or a trailing point give no number, unlike Read, which accepts
// "15mm".
TEST(SettingNumbers, AsTheUserTypesThem) {
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"20", 20},
        {" 12.5 ", 12.5},
        {"12,5", 12.5},
        {"-3", -3},
        {"+4", 4},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12mm", std::nullopt},
        {"1e3", std::nullopt},
        {"1.", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseSettingNumber(text), expected) << text;
    // SettingNumberText writes no trailing zeros: 20 gives "20", 10.5 gives "10.5".
    EXPECT_EQ(SettingNumberText(20), "20");
    EXPECT_EQ(SettingNumberText(10.5), "10.5");
}
