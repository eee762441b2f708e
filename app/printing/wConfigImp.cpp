/*
 * Builds and runs the print settings dialog. The constructor makes the four tab pages and their
 * controls, loads the values read for the dialog into the boxes, and applies the language texts.
 * An event filter watches the number boxes, so text that is not a number is refused when the focus
 * has settled elsewhere. OK goes through accepted(), which checks numbers first, then the font
 * size, margins and logo against the geometry of the selected device, and only then writes
 * settingsFromBoxes. loaded_ keeps the values read, and these fill anything the boxes or the
 * printer list do not supply.
 */
#include "wConfigImp.h"

#include <QEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ErrorHandling.h"
#include "Global.h"
#include "Nationality.h"
#include "PrinterDevices.h"
#include "UserMessage.h"
#include "WindowControls.h"

namespace {

// The platform dialog starts on the current family and size. Only family and size are taken from
// the choice, other FontSpec fields stay as given, and a size outside 6 to 16 points is clamped,
// so 20 becomes 16.
std::optional<FontSpec> platformFontDialog(QWidget* owner, const FontSpec& current) {
    bool ok = false;
    QFont initial(current.family);
    initial.setPointSizeF(current.sizePt);
    const QFont chosen =
        QFontDialog::getFont(&ok, initial, owner, GetText("1827"), QFontDialog::ScalableFonts);
    if (!ok)
        return std::nullopt;
    FontSpec font = current;
    font.family = chosen.family();
    font.sizePt = std::clamp(chosen.pointSizeF(), PrintLimits::kFontSizeMin, PrintLimits::kFontSizeMax);
    return font;
}

QLineEdit* newBox(QWidget* parent, const QString& name) {
    auto* box = NewControl<QLineEdit>(parent, name);
    box->setMaximumWidth(80);
    return box;
}

}  // namespace

bool ShowPrintSettings(QWidget* parent, PrintSettingsMode mode) {
    wConfigImp dialog(parent);
    if (mode == PrintSettingsMode::PrinterOnly)
        dialog.ShowPrinterPageOnly();
    dialog.exec();
    return dialog.mbOk;
}

wConfigImp::wConfigImp(QWidget* parent) : QDialog(parent) {
    setObjectName("wConfigImp");
    setProperty("tag", 1800);
    setModal(true);
    // The default chooser; cmdFont_Click calls it through the member, so a test can replace it
    // after construction.
    ChooseFont = platformFontDialog;

    tbsTabs = NewControl<QTabBar>(this, "tbsTabs");
    stkPages = NewControl<QStackedWidget>(this, "stkPages");
    // Each frame is created without a parent and becomes a page of the stack, so tab i and page i
    // share an index, which tbsTabs_Click and refuse rely on.
    const int frameTags[4] = {1810, 1820, 1830, 1850};
    for (int i = 0; i < 4; ++i) {
        tbsTabs->addTab(QString());
        FrmPage[i] = NewControl<QFrame>(nullptr, QString("FrmPage_%1").arg(i + 1), frameTags[i]);
        FrmPage[i]->setFrameShape(QFrame::NoFrame);
        stkPages->addWidget(FrmPage[i]);
    }
    SetTabTags(tbsTabs, {"1810", "1820", "1830", "1850"});
    buildPrinterPage();
    buildFontPage();
    buildMarginPage();
    buildHistoryPage();
    NewCancelOkButtons(this, cmdBoutons, [this](int index) { cmdBoutons_Click(index); });
    // With autoDefault off on every button, Enter in a box presses neither OK nor Cancel.
    for (QPushButton* button : cmdBoutons) button->setAutoDefault(false);
    layOut();

    // Loading runs only after every control exists, under the label given to TrappedCall.
    TrappedCall("wConfigImp.Form_Load", [&] {
        loadSettings();
        Nationality();
    });
    connect(tbsTabs, &QTabBar::currentChanged, this, [this] { tbsTabs_Click(); });
}

void wConfigImp::buildPrinterPage() {
    QFrame* page = FrmPage[0];
    lblPrinter = NewControl<QLabel>(page, "lblPrinter", 1811);
    lstPrinter = NewControl<QListWidget>(page, "lstPrinter");
    optOrientation[0] = NewControl<QRadioButton>(page, "optOrientation_0", 1812);
    optOrientation[1] = NewControl<QRadioButton>(page, "optOrientation_1", 1813);
    auto* grid = new QGridLayout(page);
    grid->addWidget(lblPrinter, 0, 0, 1, 2);
    grid->addWidget(lstPrinter, 1, 0, 1, 2);
    grid->addWidget(optOrientation[0], 2, 0);
    grid->addWidget(optOrientation[1], 2, 1);
}

void wConfigImp::buildFontPage() {
    QFrame* page = FrmPage[1];
    const int tags[3] = {1821, 1822, 1823};
    for (int i = 0; i < 3; ++i) lblFont[i] = NewControl<QLabel>(page, QString("lblFont_%1").arg(i), tags[i]);
    txtFontName = NewControl<QLineEdit>(page, "txtFontName");
    // Read-only: the name changes only through the font dialog, whose choice cmdFont_Click writes
    // here.
    txtFontName->setReadOnly(true);
    txtFontSize = newBox(page, "txtFontSize");
    cmdFont = NewControl<QPushButton>(page, "cmdFont", 1827);
    cmdFont->setAutoDefault(false);
    connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFont_Click(); });
    auto* grid = new QGridLayout(page);
    grid->addWidget(lblFont[0], 0, 0, 1, 3);
    grid->addWidget(lblFont[1], 1, 0);
    grid->addWidget(txtFontName, 1, 1);
    grid->addWidget(cmdFont, 1, 2);
    grid->addWidget(lblFont[2], 2, 0);
    grid->addWidget(txtFontSize, 2, 1);
    grid->setRowStretch(3, 1);
}

void wConfigImp::buildMarginPage() {
    QFrame* page = FrmPage[2];
    const int marginTags[4] = {1831, 1832, 1833, 1834};
    for (int i = 0; i < 4; ++i)
        lblMargin[i] = NewControl<QLabel>(page, QString("lblMargin_%1").arg(i), marginTags[i]);
    txtMarginTop = newBox(page, "txtMarginTop");
    txtMarginBottom = newBox(page, "txtMarginBottom");
    txtMarginLeft = newBox(page, "txtMarginLeft");
    txtMarginRight = newBox(page, "txtMarginRight");
    lblPage = NewControl<QFrame>(page, "lblPage");
    lblPage->setFrameShape(QFrame::Box);
    // A small portrait outline that the four margin boxes are laid out around.
    lblPage->setFixedSize(60, 84);
    const int logoTags[5] = {1835, 1836, 1837, 1838, 1839};
    for (int i = 0; i < 5; ++i)
        lblLogo[i] = NewControl<QLabel>(page, QString("lblLogo_%1").arg(i), logoTags[i]);
    for (int i = 0; i < 3; ++i) txtPosLogo[i] = newBox(page, QString("txtPosLogo_%1").arg(i));

    auto* sheet = new QGridLayout;
    sheet->addWidget(lblMargin[0], 0, 1, Qt::AlignHCenter);
    sheet->addWidget(txtMarginTop, 1, 1, Qt::AlignHCenter);
    sheet->addWidget(lblMargin[2], 2, 0);
    sheet->addWidget(txtMarginLeft, 3, 0);
    sheet->addWidget(lblPage, 2, 1, 2, 1, Qt::AlignCenter);
    sheet->addWidget(lblMargin[1], 2, 2);
    sheet->addWidget(txtMarginRight, 3, 2);
    sheet->addWidget(txtMarginBottom, 4, 1, Qt::AlignHCenter);
    sheet->addWidget(lblMargin[3], 5, 1, Qt::AlignHCenter);
    auto* logo = new QGridLayout;
    logo->addWidget(lblLogo[0], 0, 0, 1, 2);
    logo->addWidget(lblLogo[1], 1, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        logo->addWidget(lblLogo[2 + i], 2 + i, 0);
        logo->addWidget(txtPosLogo[i], 2 + i, 1);
    }
    logo->setRowStretch(5, 1);
    auto* row = new QHBoxLayout(page);
    row->addLayout(sheet);
    row->addSpacing(20);
    row->addLayout(logo);
    // The history width boxes are not watched: they are stored as typed and may be empty.
    for (QLineEdit* box : {txtFontSize, txtMarginTop, txtMarginBottom, txtMarginLeft, txtMarginRight,
                           txtPosLogo[0], txtPosLogo[1], txtPosLogo[2]})
        box->installEventFilter(this);
}

void wConfigImp::buildHistoryPage() {
    QFrame* page = FrmPage[3];
    auto* grid = new QGridLayout(page);
    lblHisto[0] = NewControl<QLabel>(page, "lblHisto_0", 1851);
    grid->addWidget(lblHisto[0], 0, 0, 1, 2);
    // Slot 0 stays empty, so txtHistoWidth[n] matches history column n and histoWidthText[n - 1].
    txtHistoWidth[0] = nullptr;
    for (int n = 1; n <= 7; ++n) {
        txtHistoWidth[n] = newBox(page, QString("txtHistoWidth_%1").arg(n));
        lblHisto[n] = NewControl<QLabel>(page, QString("lblHisto_%1").arg(n), 1851 + n);
        grid->addWidget(txtHistoWidth[n], n, 0);
        grid->addWidget(lblHisto[n], n, 1);
    }
    grid->setRowStretch(8, 1);
}

void wConfigImp::layOut() {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // OK (index 1) is placed before Cancel (index 0) on the right.
    buttons->addWidget(cmdBoutons[1]);
    buttons->addWidget(cmdBoutons[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsTabs);
    layout->addWidget(stkPages, 1);
    layout->addLayout(buttons);
}

void wConfigImp::Nationality() {
    ApplyNationality(this, false);
}

void wConfigImp::loadSettings() {
    loaded_ = PrintSettings::Read(PrintSettingsReader::Dialog);
    // Numbers are shown as SettingNumberText writes them, for example 10.5, while history widths
    // are shown exactly as stored, empty ones included.
    txtFontSize->setText(SettingNumberText(loaded_.fontSize));
    txtFontName->setText(loaded_.fontName);
    txtMarginTop->setText(SettingNumberText(loaded_.marginT));
    txtMarginBottom->setText(SettingNumberText(loaded_.marginB));
    txtMarginLeft->setText(SettingNumberText(loaded_.marginL));
    txtMarginRight->setText(SettingNumberText(loaded_.marginR));
    txtPosLogo[0]->setText(SettingNumberText(loaded_.logoTop));
    txtPosLogo[1]->setText(SettingNumberText(loaded_.logoLeft));
    txtPosLogo[2]->setText(SettingNumberText(loaded_.logoSize));
    for (int n = 1; n <= 7; ++n) txtHistoWidth[n]->setText(loaded_.histoWidthText[n - 1]);
    fillPrinterList();
    // Orientation 2 checks landscape, and any other value checks portrait.
    optOrientation[loaded_.orientation == 2 ? 1 : 0]->setChecked(true);
}

// Each device under its name, the PDF device under its name in the user's language; the settings keep
// the device's own name.
void wConfigImp::fillPrinterList() {
    // Starts with no current row, so a stored printer that matches no device leaves the list
    // without a selection.
    lstPrinter->setCurrentRow(-1);
    for (const QString& device : PrinterDevices::DeviceNames()) {
        auto* item =
            new QListWidgetItem(PrinterDevices::IsPdfDevice(device) ? GetText("9100") : device, lstPrinter);
        // The shown text of the PDF device is a translated word, so only this role data is ever
        // written back as the printer name.
        item->setData(Qt::UserRole, device);
        if (device == loaded_.printerName)
            lstPrinter->setCurrentItem(item);
    }
}

void wConfigImp::ShowPrinterPageOnly() {
    printerOnly_ = true;
    tbsTabs->setCurrentIndex(0);
    // Tabs are removed from the last one down so the indices still to remove stay valid. The pages
    // stay in the stack, but no tab reaches them.
    for (int i = 3; i >= 1; --i) tbsTabs->removeTab(i);
    SetTabTags(tbsTabs, {"1810"});
}

void wConfigImp::tbsTabs_Click() {
    // currentIndex is -1 when the bar has no tab, and the max keeps the stack on page 0 then.
    stkPages->setCurrentIndex(std::max(tbsTabs->currentIndex(), 0));
}

// --- Boxes --------------------------------------------------------------------------------------

bool wConfigImp::isNumberBox(const QObject* box) const {
    return box == txtFontSize || isMarginBox(box) || box == txtPosLogo[0] || box == txtPosLogo[1] ||
           box == txtPosLogo[2];
}

bool wConfigImp::isMarginBox(const QObject* box) const {
    return box == txtMarginTop || box == txtMarginBottom || box == txtMarginLeft || box == txtMarginRight;
}

bool wConfigImp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && isMarginBox(watched))
        QTimer::singleShot(0, watched, [box = static_cast<QLineEdit*>(watched)] { box->selectAll(); });
    if (event->type() == QEvent::FocusOut && isNumberBox(watched))
        QTimer::singleShot(0, this, [this, box = static_cast<QLineEdit*>(watched)] { checkLeftBox(box); });
    return QDialog::eventFilter(watched, event);
}

// Leaving a number box with a text that is not a number: said at once, and the focus goes back. Not
// when the dialog is being cancelled or closed, nor when the focus is back already (OK refused it).
void wConfigImp::checkLeftBox(QLineEdit* box) {
    // cmdBoutons[0] is Cancel, so moving to Cancel never triggers the refusal. The message is text
    // 1860 followed by the rejected text exactly as typed.
    if (!isVisible() || focusWidget() == cmdBoutons[0] || focusWidget() == box ||
        ParseSettingNumber(box->text()))
        return;
    refuse(box, GetText("1860") + box->text());
}

void wConfigImp::refuse(QLineEdit* box, const QString& message) {
    ShowMessage(this, message, QMessageBox::Warning);
    // The tab whose page holds the box is brought forward before the focus moves, so the refused
    // box is visible.
    for (int i = 0; i < tbsTabs->count(); ++i)
        if (FrmPage[i]->isAncestorOf(box))
            tbsTabs->setCurrentIndex(i);
    box->setFocus();
    box->selectAll();
}

void wConfigImp::cmdFont_Click() {
    TrappedCall("wConfigImp.cmdFont_Click", [&] {
        FontSpec current;
        current.family = txtFontName->text();
        // If the size box does not parse, the font dialog opens at the loaded size.
        current.sizePt = ParseSettingNumber(txtFontSize->text()).value_or(loaded_.fontSize);
        const std::optional<FontSpec> chosen = ChooseFont(this, current);
        if (!chosen)
            return;
        txtFontName->setText(chosen->family);
        txtFontSize->setText(SettingNumberText(chosen->sizePt));
    });
}

// --- OK and Cancel ------------------------------------------------------------------------------

void wConfigImp::cmdBoutons_Click(int index) {
    TrappedCall("wConfigImp.cmdBoutons_Click", [&] {
        // Index 1 is OK: nothing is written and the dialog stays open unless accepted() passes.
        // With the printer page alone, only the printer and orientation come from the dialog.
        if (index == 1) {
            if (!accepted())
                return;
            settingsFromBoxes(!printerOnly_).Write();
            mbOk = true;
        } else {
            mbOk = false;
        }
        // Hidden first, so a checkLeftBox queued by the focus leaving a box finds the dialog
        // invisible and says nothing.
        hide();
        done(index == 1 ? QDialog::Accepted : QDialog::Rejected);
    });
}

PrintSettings wConfigImp::settingsFromBoxes(bool allPages) const {
    // Starting from loaded_ means any value not taken from the dialog keeps what was read.
    PrintSettings s = loaded_;
    // Only a selected item counts; with none, the stored printer name is kept.
    if (const QListWidgetItem* printer = lstPrinter->currentItem(); printer && printer->isSelected())
        s.printerName = printer->data(Qt::UserRole).toString();
    s.orientation = optOrientation[1]->isChecked() ? 2 : 1;
    if (!allPages)
        return s;
    auto number = [](const QLineEdit* box, double fallback) {
        // A box that does not parse keeps the previous value, but on OK accepted() has already
        // refused such text.
        return ParseSettingNumber(box->text()).value_or(fallback);
    };
    s.fontName = txtFontName->text();
    s.fontSize = number(txtFontSize, s.fontSize);
    s.marginT = number(txtMarginTop, s.marginT);
    s.marginB = number(txtMarginBottom, s.marginB);
    s.marginL = number(txtMarginLeft, s.marginL);
    s.marginR = number(txtMarginRight, s.marginR);
    s.logoTop = number(txtPosLogo[0], s.logoTop);
    s.logoLeft = number(txtPosLogo[1], s.logoLeft);
    s.logoSize = number(txtPosLogo[2], s.logoSize);
    // History widths are copied as typed, unchecked, empty ones included.
    for (int n = 1; n <= 7; ++n) s.histoWidthText[n - 1] = txtHistoWidth[n]->text();
    return s;
}

// The pages shown hold numbers within their limits. With the printer page alone, the other values
// are those read, already within theirs.
bool wConfigImp::accepted() {
    if (printerOnly_)
        return true;
    // Numbers are checked first, in this order, and the first bad box is refused. The range checks
    // and the dereference below rely on every box parsing.
    for (QLineEdit* box : {txtFontSize, txtMarginTop, txtMarginBottom, txtMarginLeft, txtMarginRight,
                           txtPosLogo[0], txtPosLogo[1], txtPosLogo[2]}) {
        if (!ParseSettingNumber(box->text())) {
            refuse(box, GetText("1860") + box->text());
            return false;
        }
    }
    const PrintSettings s = settingsFromBoxes(true);
    // The sheet of the device and orientation selected in the dialog, not the stored ones.
    const PageGeometry page = s.Geometry();
    if (CheckFontSize(s) != PrintSettingsFault::None) {
        refuse(txtFontSize, GetText("1861"));
        return false;
    }
    if (CheckMargins(s, page) != PrintSettingsFault::None) {
        QLineEdit* culprit = txtMarginTop;  // the body is too small, unless one margin is out of its range
        // CheckMargins does not say which margin failed, so the first box outside 0 to 100, in
        // top, bottom, left, right order, takes the blame. For example, margins 20, 150, 20, 20
        // focus the bottom box; margins all in range but too large together fall through to the
        // top box.
        for (QLineEdit* box : {txtMarginTop, txtMarginBottom, txtMarginLeft, txtMarginRight}) {
            const double margin = *ParseSettingNumber(box->text());
            if (margin < PrintLimits::kMarginMin || margin > PrintLimits::kMarginMax) {
                culprit = box;
                break;
            }
        }
        refuse(culprit, GetText("1862"));
        return false;
    }
    if (CheckLogo(s, page) != PrintSettingsFault::None) {
        // Every logo fault focuses the size box, including a position that puts the logo off the
        // sheet.
        refuse(txtPosLogo[2], GetText("1863"));
        return false;
    }
    return true;
}
