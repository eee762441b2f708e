// The print settings dialog driven through its widgets, on copies of the delivered databases.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "Global.h"
#include "GuiTestSupport.h"
#include "IniFile.h"
#include "ModalDriver.h"
#include "PrinterDevices.h"
#include "wConfigImp.h"

namespace {

// Every test sees "Office" and "Workshop" installed, and TearDown restores the previous source;
// messages the dialog shows are read from recorder.messages.
class ConfigImpTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousPrinters = PrinterDevices::SetPrinterListSource([] {
            return QStringList{"Office", "Workshop"};
        });
    }
    void TearDown() override { PrinterDevices::SetPrinterListSource(previousPrinters); }

    // A missing key reads as "<absent>", which tells it apart from a key stored empty.
    static QString stored(const char* key) { return GetIniParam("Print", key, "<absent>"); }
    static QString selectedPrinter(const wConfigImp& dialog) {
        const QList<QListWidgetItem*> selected = dialog.lstPrinter->selectedItems();
        // Returns an empty string when no printer row is selected.
        return selected.isEmpty() ? QString() : selected.first()->text();
    }
    static void type(QLineEdit* box, const QString& text) {
        box->clear();
        // Typing key by key sends the box the same key events a user would.
        QTest::keyClicks(box, text);
    }
    // In these tests cmdBoutons[1] acts as OK, setting mbOk, and cmdBoutons[0] as Cancel.
    static void clickOk(wConfigImp& dialog) { QTest::mouseClick(dialog.cmdBoutons[1], Qt::LeftButton); }
    static void show(wConfigImp& dialog) {
        dialog.show();
        dialog.activateWindow();
        // The dialog must be active for the focus checks to hold.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    PrivateDataDirectory data;
    MessageRecorder recorder;
    PrinterDevices::PrinterListSource previousPrinters;
};

}  // namespace

TEST_F(ConfigImpTest, ShowsTheDialogDefaultsOnFourPages) {
    wConfigImp dialog;
    show(dialog);
    ASSERT_EQ(dialog.tbsTabs->count(), 4);
    const char* tabTexts[4] = {"1810", "1820", "1830", "1850"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(dialog.tbsTabs->tabText(i), GetText(tabTexts[i]));
    EXPECT_EQ(dialog.windowTitle(), GetText("1800"));
    EXPECT_EQ(dialog.stkPages->currentIndex(), 0);
    QStringList printers;
    for (int i = 0; i < dialog.lstPrinter->count(); ++i) printers << dialog.lstPrinter->item(i)->text();
    EXPECT_EQ(printers, (QStringList{"PDF file", "Office", "Workshop"}));
    // With no other choice, the first installed printer is selected.
    EXPECT_EQ(selectedPrinter(dialog), "Office");  // the default printer
    EXPECT_TRUE(dialog.optOrientation[0]->isChecked());
    EXPECT_EQ(dialog.txtFontName->text(), "Liberation Sans");
    EXPECT_TRUE(dialog.txtFontName->isReadOnly());
    EXPECT_EQ(dialog.txtFontSize->text(), "10");
    EXPECT_EQ(dialog.txtMarginTop->text(), "20");
    EXPECT_EQ(dialog.txtMarginBottom->text(), "20");
    EXPECT_EQ(dialog.txtMarginLeft->text(), "20");
    EXPECT_EQ(dialog.txtMarginRight->text(), "10");
    EXPECT_EQ(dialog.txtPosLogo[0]->text(), "0");
    EXPECT_EQ(dialog.txtPosLogo[1]->text(), "10");
    EXPECT_EQ(dialog.txtPosLogo[2]->text(), "25");
    // History widths 1 to 7 start empty.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(dialog.txtHistoWidth[n]->text(), "");

    dialog.tbsTabs->setCurrentIndex(2);
    // The stacked page follows the tab, so index 2 shows the margins and hides the printer list.
    EXPECT_EQ(dialog.stkPages->currentIndex(), 2);
    EXPECT_TRUE(dialog.txtMarginTop->isVisible());
    EXPECT_FALSE(dialog.lstPrinter->isVisible());
}

TEST_F(ConfigImpTest, OkWritesEveryKeyAndCancelNothing) {
    {
        wConfigImp dialog;
        show(dialog);
        type(dialog.txtMarginLeft, "25");
        // Cancel hides the dialog, leaves mbOk false and creates no INI file, even after a value
        // was typed.
        QTest::mouseClick(dialog.cmdBoutons[0], Qt::LeftButton);
        EXPECT_FALSE(dialog.mbOk);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(QFile::exists(IniFileName()));
    }
    wConfigImp dialog;
    show(dialog);
    // Row 2 is "Workshop", and the second orientation option is stored as "2".
    dialog.lstPrinter->setCurrentRow(2);
    ClickOption(dialog.optOrientation[1]);
    type(dialog.txtMarginLeft, "25");
    type(dialog.txtHistoWidth[2], "17");
    clickOk(dialog);
    EXPECT_TRUE(dialog.mbOk);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(recorder.messages.empty());
    const std::pair<const char*, const char*> expected[] = {
        {"PrinterName", "Workshop"},
        {"Orientation", "2"},
        {"FontSize", "10"},
        {"FontName", "Liberation Sans"},
        {"MarginL", "25"},
        {"MarginR", "10"},
        {"MarginT", "20"},
        {"MarginB", "20"},
        {"LogoTop", "0"},
        {"LogoLeft", "10"},
        {"LogoSize", "25"},
        {"HistoWidth1", ""},
        {"HistoWidth2", "17"},
        {"HistoWidth7", ""},
    };
    // OK writes every key, empty history widths included. MarginV is not among the keys written,
    // so it stays absent.
    for (const auto& [key, value] : expected) EXPECT_EQ(stored(key), value) << key;
    EXPECT_EQ(stored("MarginV"), "<absent>");
}

TEST_F(ConfigImpTest, PrinterPageAloneBeforePrinting) {
    SetIniParam("Print", "MarginL", "33");
    SetIniParam("Print", "Orientation", "3");
    wConfigImp dialog;
    // The printer-only mode shows one tab. A stored orientation of 3 shows portrait, and OK then
    // writes "1".
    dialog.ShowPrinterPageOnly();
    show(dialog);
    EXPECT_EQ(dialog.tbsTabs->count(), 1);
    EXPECT_EQ(dialog.tbsTabs->tabText(0), GetText("1810"));
    EXPECT_TRUE(dialog.optOrientation[0]->isChecked());  // 3 shows portrait
    dialog.lstPrinter->setCurrentRow(0);
    clickOk(dialog);
    EXPECT_TRUE(dialog.mbOk);
    EXPECT_EQ(stored("PrinterName"), "PDF file");
    EXPECT_EQ(stored("Orientation"), "1");
    EXPECT_EQ(stored("MarginL"), "33");  // the other settings stay as they were...
    EXPECT_EQ(stored("MarginR"), "10");  // ...and the dialog's defaults become stored values
}

TEST_F(ConfigImpTest, ThePdfDeviceIsNamedInTheUsersLanguageAndStoredUnderItsOwnName) {
    // The PDF device is listed under the current language's name but stored as "PDF file";
    // reopening the dialog selects the translated row again. The language is set back to English
    // at the end.
    SetCurrentLanguage("Français");
    {
        wConfigImp dialog;
        dialog.ShowPrinterPageOnly();
        show(dialog);
        EXPECT_EQ(dialog.lstPrinter->item(0)->text(), "Fichier PDF");
        dialog.lstPrinter->setCurrentRow(0);
        clickOk(dialog);
        EXPECT_EQ(stored("PrinterName"), "PDF file");
    }
    wConfigImp again;
    show(again);
    EXPECT_EQ(selectedPrinter(again), "Fichier PDF") << "the stored device is chosen again";
    SetCurrentLanguage("English");
}

TEST_F(ConfigImpTest, AStoredPrinterThatIsNotInstalledIsKept) {
    // A stored printer that is not installed selects no row, and OK writes the stored name back
    // unchanged.
    SetIniParam("Print", "PrinterName", "Basement");
    wConfigImp dialog;
    show(dialog);
    EXPECT_EQ(selectedPrinter(dialog), "");
    clickOk(dialog);
    EXPECT_TRUE(dialog.mbOk);
    EXPECT_EQ(stored("PrinterName"), "Basement");
}

TEST_F(ConfigImpTest, OkRefusesValuesOutsideTheirLimits) {
    // Each case types one value into one box. OK must refuse it: the dialog stays open, exactly
    // one message is shown, focus goes to the named box, its tab is selected, and no file is
    // written.
    struct Case {
        const char* name;
        std::function<QLineEdit*(wConfigImp&)> box;
        const char* typed;
        QString message;
        std::function<QLineEdit*(wConfigImp&)> focused;
    };
    auto fontSize = [](wConfigImp& d) { return d.txtFontSize; };
    auto top = [](wConfigImp& d) { return d.txtMarginTop; };
    auto right = [](wConfigImp& d) { return d.txtMarginRight; };
    auto logoSize = [](wConfigImp& d) { return d.txtPosLogo[2]; };
    auto logoLeft = [](wConfigImp& d) { return d.txtPosLogo[1]; };
    // Font sizes 5 and 17 are refused while 10 and 12 are accepted. A left of 195 with a logo side
    // of 25 reaches 220, past the 210 width, so focus goes to the size box. In landscape the sheet
    // is 210 high, and top and bottom margins of 100 leave only 10.
    const Case cases[] = {
        {"font size not a number", fontSize, "ten", GetText("1860") + "ten", fontSize},
        {"font size 5", fontSize, "5", GetText("1861"), fontSize},
        {"font size 17", fontSize, "17", GetText("1861"), fontSize},
        {"empty margin", top, "", GetText("1860"), top},
        {"right margin 150", right, "150", GetText("1862"), right},
        {"landscape margins leaving two lines", top, "100", GetText("1862"), top},
        {"logo side 0", logoSize, "0", GetText("1863"), logoSize},
        {"logo off the sheet", logoLeft, "195", GetText("1863"), logoSize},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        wConfigImp dialog;
        show(dialog);
        if (std::string(c.name) == "landscape margins leaving two lines") {
            dialog.optOrientation[1]->setChecked(true);
            type(dialog.txtMarginBottom, "100");
        }
        type(c.box(dialog), c.typed);
        clickOk(dialog);
        QTest::qWait(20);  // the check of the box being left, if any, has run
        EXPECT_FALSE(dialog.mbOk) << c.name;
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        ASSERT_EQ(recorder.messages.size(), 1u) << c.name;
        EXPECT_EQ(recorder.messages[0].text, c.message) << c.name;
        EXPECT_EQ(dialog.focusWidget(), c.focused(dialog)) << c.name;
        // Font size errors select tab 1 and every other error selects tab 2.
        EXPECT_EQ(dialog.tbsTabs->currentIndex(), c.focused(dialog) == dialog.txtFontSize ? 1 : 2) << c.name;
        EXPECT_FALSE(QFile::exists(IniFileName())) << c.name;
    }
}

TEST_F(ConfigImpTest, LeavingABoxWithoutANumberIsSaidAtOnce) {
    wConfigImp dialog;
    show(dialog);
    dialog.tbsTabs->setCurrentIndex(2);
    dialog.txtMarginTop->setFocus();
    QTest::qWait(10);
    EXPECT_EQ(dialog.txtMarginTop->selectedText(), "20");  // entering a margin selects it
    // "2O" ends in a letter O, so leaving the box reports it at once and focus returns to it.
    type(dialog.txtMarginTop, "2O");
    dialog.txtMarginLeft->setFocus();
    QTest::qWait(20);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].text, GetText("1860") + "2O");
    EXPECT_EQ(dialog.focusWidget(), dialog.txtMarginTop);

    type(dialog.txtMarginTop, "20");
    recorder.messages.clear();
    type(dialog.txtHistoWidth[1], "wide");  // history widths are not checked
    dialog.tbsTabs->setCurrentIndex(3);
    dialog.txtHistoWidth[1]->setFocus();
    QTest::qWait(20);
    dialog.txtHistoWidth[2]->setFocus();
    QTest::qWait(20);
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(ConfigImpTest, FontChoice) {
    wConfigImp dialog;
    show(dialog);
    FontSpec offered;
    // ChooseFont replaces the font dialog. It receives the current font, and nullopt stands for a
    // cancelled choice.
    dialog.ChooseFont = [&](QWidget*, const FontSpec& current) -> std::optional<FontSpec> {
        offered = current;
        return std::nullopt;
    };
    QTest::mouseClick(dialog.cmdFont, Qt::LeftButton);
    EXPECT_EQ(offered.family, "Liberation Sans");
    EXPECT_DOUBLE_EQ(offered.sizePt, 10);
    EXPECT_EQ(dialog.txtFontName->text(), "Liberation Sans");  // cancelled: nothing changes

    dialog.ChooseFont = [](QWidget*, const FontSpec&) -> std::optional<FontSpec> {
        FontSpec chosen;
        chosen.family = "DejaVu Sans";
        chosen.sizePt = 12;
        return chosen;
    };
    QTest::mouseClick(dialog.cmdFont, Qt::LeftButton);
    // A chosen font fills both boxes, and OK stores them.
    EXPECT_EQ(dialog.txtFontName->text(), "DejaVu Sans");
    EXPECT_EQ(dialog.txtFontSize->text(), "12");
    clickOk(dialog);
    EXPECT_EQ(stored("FontName"), "DejaVu Sans");
    EXPECT_EQ(stored("FontSize"), "12");
}

TEST_F(ConfigImpTest, ShowPrintSettingsReturnsTheAnswer) {
    ModalDriver driver;
    // The driver answers the modal dialog by class name. The printer-only mode shows one tab and
    // OK returns true; the full mode shows four tabs and Cancel returns false. No unexpected
    // window may appear.
    driver.expect("wConfigImp", [](QWidget* window) {
        auto* dialog = static_cast<wConfigImp*>(window);
        EXPECT_EQ(dialog->tbsTabs->count(), 1);
        QTest::mouseClick(dialog->cmdBoutons[1], Qt::LeftButton);
    });
    EXPECT_TRUE(ShowPrintSettings(nullptr, PrintSettingsMode::PrinterOnly));
    driver.expect("wConfigImp", [](QWidget* window) {
        auto* dialog = static_cast<wConfigImp*>(window);
        EXPECT_EQ(dialog->tbsTabs->count(), 4);
        QTest::mouseClick(dialog->cmdBoutons[0], Qt::LeftButton);
    });
    EXPECT_FALSE(ShowPrintSettings(nullptr, PrintSettingsMode::Full));
    EXPECT_TRUE(driver.allDone());
    EXPECT_TRUE(driver.unexpected.isEmpty());
}
