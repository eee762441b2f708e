#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "FontSpec.h"
#include "PrintSettings.h"
#include "TavoWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabBar;

// How the print settings dialog is opened: every page (the print setup commands), or the printer
// page alone (before printing).
enum class PrintSettingsMode { Full, PrinterOnly };

// Shows the print settings dialog modally over `parent` and returns true when it was closed with OK
// (the settings are then written). The caller rebuilds an open preview after a Full dialog's OK.
bool ShowPrintSettings(QWidget* parent, PrintSettingsMode mode);

// The print settings dialog (caption text 1800) on four pages: 1 printer and orientation, 2 standard
// font, 3 margins and logo position, 4 history column widths. It shows the settings as the dialog
// reads them (PrintSettings::Read(Dialog)); OK checks the pages shown (numbers, then the font size,
// the margins and the logo against their limits, on the selected printer's sheet), writes every key
// and closes with mbOk true; a refused value shows its message and takes the focus. Leaving the font
// size, a margin or a logo box with a text that is not a number says so at once. The printer list holds
// the "PDF file" device, then the installed printers; a stored printer that is not installed leaves no
// selection, and OK then keeps the stored name.
class wConfigImp : public QDialog, public TavoWindow {
public:
    explicit wConfigImp(QWidget* parent = nullptr);

    void Nationality() override;

    // Before printing: only the printer page (the other tabs are removed).
    void ShowPrinterPageOnly();

    // True when the dialog was closed with OK.
    bool mbOk = false;

    // The font dialog of the "Choose font" button (owner, current font): the platform's scalable fonts,
    // sizes brought into 6 to 16 points; no value when cancelled. Replaceable (tests).
    std::function<std::optional<FontSpec>(QWidget*, const FontSpec&)> ChooseFont;

    QTabBar* tbsTabs;
    QStackedWidget* stkPages;
    QFrame* FrmPage[4];
    QPushButton* cmdBoutons[2];  // 0 Cancel, 1 OK
    // Page 1
    QLabel* lblPrinter;
    QListWidget* lstPrinter;
    QRadioButton* optOrientation[2];  // portrait, landscape
    // Page 2
    QLabel* lblFont[3];  // title, name, size
    QLineEdit* txtFontName;
    QLineEdit* txtFontSize;
    QPushButton* cmdFont;
    // Page 3
    QLabel* lblMargin[4];  // top, right, left, bottom
    QLineEdit* txtMarginTop;
    QLineEdit* txtMarginBottom;
    QLineEdit* txtMarginLeft;
    QLineEdit* txtMarginRight;
    QFrame* lblPage;
    QLabel* lblLogo[5];        // "Logo position", "(from the sheet's edge)", top, left, size
    QLineEdit* txtPosLogo[3];  // top, left, size
    // Page 4
    QLabel* lblHisto[8];          // 0 the title, n beside box n
    QLineEdit* txtHistoWidth[8];  // 1 to 7

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPrinterPage();
    void buildFontPage();
    void buildMarginPage();
    void buildHistoryPage();
    void layOut();
    void loadSettings();
    void fillPrinterList();
    void tbsTabs_Click();
    void cmdBoutons_Click(int index);
    void cmdFont_Click();
    bool accepted();
    void checkLeftBox(QLineEdit* box);
    void refuse(QLineEdit* box, const QString& message);
    bool isNumberBox(const QObject* box) const;
    bool isMarginBox(const QObject* box) const;
    PrintSettings settingsFromBoxes(bool allPages) const;

    PrintSettings loaded_;
    bool printerOnly_ = false;
};
