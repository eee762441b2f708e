// Building the configuration editor's controls and connecting them to its actions.
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "HexByteValidator.h"
#include "Nationality.h"
#include "UnitText.h"
#include "UnitTextValidator.h"
#include "WindowControls.h"
#include "wConfigGest.h"

namespace {

// Fixed width, in pixels, of each of the 2 × 19 printer code boxes.
constexpr int kCodeBoxWidth = 30;
// The most characters the library box accepts.
constexpr int kLibraryBoxLength = 10;

// Object names of indexed controls: ("frmPage", 3) gives "frmPage_3".
QString indexed(const char* name, int i) {
    return QString("%1_%2").arg(name).arg(i);
}

QListWidget* newList(QWidget* parent, const QString& name) {
    auto* list = NewControl<QListWidget>(parent, name);
    // At most one row can be selected, so currentRowChanged reports the single row the model is
    // told about.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

QTreeWidget* newListView(QWidget* parent, const QString& name, int columns) {
    auto* view = NewControl<QTreeWidget>(parent, name);
    // A flat table: no tree decoration, rows of equal height, and one row selected and focused
    // across all its columns.
    view->setColumnCount(columns);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAllColumnsShowFocus(true);
    return view;
}

QVBoxLayout* column(QWidget* frame) {
    // The layout is installed on the frame, which owns it.
    auto* layout = new QVBoxLayout(frame);
    return layout;
}

}  // namespace

wConfigGest::~wConfigGest() = default;

void wConfigGest::buildFrame() {
    tbsTabs = NewControl<QTabBar>(this, "tbsTabs");
    stkPages = NewControl<QStackedWidget>(this, "stkPages");
    // Page 0 is never a tab; it is a hidden holder whose vertical layout buildShared uses to park
    // the shared lists.
    frmPage[0] = NewControl<QFrame>(this, "frmPage_0");
    frmPage[0]->hide();
    new QVBoxLayout(frmPage[0]);
    // Pages 1 to PageCount go into the stack in order, so stack index i - 1 matches tab index i -
    // 1.
    for (int i = 1; i <= ConfigEditModel::PageCount; ++i) {
        tbsTabs->addTab(QString());
        // Built without a parent; the stack takes ownership when the page is added to it.
        frmPage[i] = NewControl<QFrame>(nullptr, indexed("frmPage", i));
        frmPage[i]->setFrameShape(QFrame::NoFrame);
        stkPages->addWidget(frmPage[i]);
    }
    // Tags the five tabs, in page order, with their text numbers.
    SetTabTags(tbsTabs, {"2100", "2200", "2300", "2400", "2500"});
    for (int i = 0; i < 6; ++i) {
        // Placements are built without a parent and get one when a page layout adds them; zero
        // margins let a moved list fill its placement.
        shpPlacement[i] = NewControl<QWidget>(nullptr, indexed("shpPlacement", i));
        auto* holder = new QVBoxLayout(shpPlacement[i]);
        holder->setContentsMargins(0, 0, 0, 0);
    }
    // One validator of each kind serves every box that uses it, so both must exist before the page
    // builders run.
    hexValidator_ = new HexByteValidator(this);
    textValidator_ = new UnitTextValidator(this);
}

QPushButton* wConfigGest::newButton(QWidget* parent, int index, int tag) {
    auto* button = NewControl<QPushButton>(parent, indexed("cmdButtons", index), tag);
    // With auto-default off, Enter in a box does not press a focused button; OK, made default
    // below, answers Enter instead.
    button->setAutoDefault(false);
    // Stored by index so that connectControls can connect each button with its number.
    cmdButtons[index] = button;
    return button;
}

void wConfigGest::buildButtons() {
    newButton(this, 0, 12);
    newButton(this, 1, 15)->setDefault(true);
    newButton(this, 2, 14);
    // The row shows OK, Cancel and Apply from left to right, pushed to the right edge by the
    // stretch.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmdButtons[1]);
    row->addWidget(cmdButtons[0]);
    row->addWidget(cmdButtons[2]);
    // The dialog's own layout: the tab bar on top, the page stack taking the spare height, then
    // the button row.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsTabs);
    layout->addWidget(stkPages, 1);
    layout->addLayout(row);
}

// ---- page 1 ----

void wConfigGest::buildPage1() {
    QFrame* page = frmPage[1];
    frmSpeeds = NewControl<QGroupBox>(page, "frmSpeeds", 2110);
    auto* speeds = new QGridLayout(frmSpeeds);
    // These are pointers to the members, so the loop below assigns lstVitessePanneau,
    // lstVitesseImp and lstVitesseSuperv themselves.
    QListWidget** lists[3] = {&lstVitessePanneau, &lstVitesseImp, &lstVitesseSuperv};
    const char* names[3] = {"lstVitessePanneau", "lstVitesseImp", "lstVitesseSuperv"};
    const ConfigEditModel::SpeedList kinds[3] = {ConfigEditModel::SpeedList::Panel,
                                                 ConfigEditModel::SpeedList::Printer,
                                                 ConfigEditModel::SpeedList::Supervision};
    for (int i = 0; i < 3; ++i) {
        lblSpeed[i] = NewControl<QLabel>(frmSpeeds, indexed("lblSpeed", i), 2111 + i);
        *lists[i] = newList(frmSpeeds, names[i]);
        // Each list shows the speeds of its kind in SpeedItems order, so a list row is an index
        // into those speeds for SelectSpeed.
        for (const int32_t bauds : ConfigEditModel::SpeedItems(kinds[i]))
            (*lists[i])->addItem(QString::number(bauds));
        (*lists[i])->setMaximumHeight(110);
        speeds->addWidget(lblSpeed[i], 0, i);
        speeds->addWidget(*lists[i], 1, i);
    }

    frmPrinter = NewControl<QGroupBox>(page, "frmPrinter", 2120);
    auto* printer = column(frmPrinter);
    for (int i = 0; i < 2; ++i) {
        chkConf[i] = NewControl<QCheckBox>(frmPrinter, indexed("chkConf", i), 2121 + i);
        printer->addWidget(chkConf[i]);
    }

    frmCodes = NewControl<QGroupBox>(page, "frmCodes", 2130);
    auto* codes = new QGridLayout(frmCodes);
    codes->setHorizontalSpacing(2);
    // The arrays decay to pointers to their first elements, so rows[r][b] writes the member boxes.
    QLineEdit** rows[2] = {txtCodeChgt, txtCodeRetN};
    const char* rowNames[2] = {"txtCodeChgt", "txtCodeRetN"};
    for (int r = 0; r < 2; ++r) {
        lblCode[r] = NewControl<QLabel>(frmCodes, indexed("lblCode", r), 2131 + r);
        // Grid rows alternate: label in row 0, change boxes in row 1, label in row 2, return boxes
        // in row 3; each label spans all 19 columns.
        codes->addWidget(lblCode[r], 2 * r, 0, 1, PrinterCodeBoxes::Count);
        for (int b = 0; b < PrinterCodeBoxes::Count; ++b) {
            QLineEdit* box = NewControl<QLineEdit>(frmCodes, indexed(rowNames[r], b));
            // Two characters at most, further limited by the shared hexadecimal validator; the
            // event filter selects a box's text when it gains focus.
            box->setMaxLength(2);
            box->setValidator(hexValidator_);
            box->setFixedWidth(kCodeBoxWidth);
            box->setAlignment(Qt::AlignCenter);
            box->installEventFilter(this);
            rows[r][b] = box;
            codes->addWidget(box, 2 * r + 1, b);
        }
    }

    auto* layout = new QGridLayout(page);
    layout->addWidget(frmSpeeds, 0, 0);
    layout->addWidget(frmPrinter, 0, 1);
    layout->addWidget(frmCodes, 1, 0, 1, 2);
    // The empty stretch row below keeps the groups at the top of the page.
    layout->setRowStretch(2, 1);
}

// ---- page 2 ----

void wConfigGest::buildPage2() {
    QFrame* page = frmPage[2];
    frmModuleConf = NewControl<QGroupBox>(page, "frmModuleConf", 2220);
    auto* grid = new QGridLayout(frmModuleConf);
    for (int i = 0; i < 4; ++i) {
        lblConf[i] = NewControl<QLabel>(frmModuleConf, indexed("lblConf", i), 2221 + i);
        lstConf[i] = newList(frmModuleConf, indexed("lstConf", i));
        grid->addWidget(lblConf[i], 0, i);
        grid->addWidget(lstConf[i], 1, i);
    }
    auto* contact = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        optConfNoNf[i] = NewControl<QRadioButton>(frmModuleConf, indexed("optConfNoNf", i), 2225 + i);
        contact->addWidget(optConfNoNf[i]);
    }
    contact->addStretch(1);
    // Button 3, this page's Apply, sits below the contact options, pushed down by the stretch.
    contact->addWidget(newButton(frmModuleConf, 3, 33));
    // The contact options and the button take grid column 4, after the four lists.
    grid->addLayout(contact, 1, 4);

    lblConfModuleName = NewControl<QLabel>(page, "lblConfModuleName", 2201);
    // Three columns, whose header captions Nationality sets.
    lvwConfig = newListView(page, "lvwConfig", 3);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frmModuleConf, 1);
    layout->addWidget(lblConfModuleName);
    layout->addWidget(lvwConfig, 1);
}

// ---- shared lists ----

void wConfigGest::buildShared() {
    // The shared lists start on the hidden page 0; placeSharedControls moves them onto the page
    // that uses them.
    lstTxtModule = newList(frmPage[0], "lstTxtModule");
    lstTxtVoie = newList(frmPage[0], "lstTxtVoie");
    lvwBiblio = newListView(frmPage[0], "lvwBiblio", 2);
    // The first column fits its contents; the second holds the text under header 2411.
    lvwBiblio->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (QWidget* shared : {static_cast<QWidget*>(lstTxtModule), static_cast<QWidget*>(lstTxtVoie),
                            static_cast<QWidget*>(lvwBiblio)})
        frmPage[0]->layout()->addWidget(shared);
}

// ---- page 3 ----

void wConfigGest::buildPage3() {
    QFrame* page = frmPage[3];
    frmSource = NewControl<QGroupBox>(page, "frmSource", 2301);
    frmTarget = NewControl<QGroupBox>(page, "frmTarget", 2304);
    const int tags[4] = {2302, 2303, 2305, 2306};
    for (int i = 0; i < 4; ++i)
        lblMiroir[i] = NewControl<QLabel>(i < 2 ? frmSource : frmTarget, indexed("lblMiroir", i), tags[i]);
    for (int i = 0; i < 2; ++i)
        lblMiroirType[i] = NewControl<QLabel>(i == 0 ? frmSource : frmTarget, indexed("lblMiroirType", i));

    auto* source = new QGridLayout(frmSource);
    source->addWidget(lblMiroir[0], 0, 0);
    source->addWidget(lblMiroir[1], 0, 1);
    // The source side has no lists of its own: on this page, placements 4 and 5 receive the shared
    // module and channel lists.
    source->addWidget(shpPlacement[4], 1, 0);
    source->addWidget(shpPlacement[5], 1, 1);
    source->addWidget(lblMiroirType[0], 2, 1);

    // The target side keeps its own lists, separate from the shared ones.
    lstMiroirMod = newList(frmTarget, "lstMiroirMod");
    lstMiroirVoie = newList(frmTarget, "lstMiroirVoie");
    auto* target = new QGridLayout(frmTarget);
    target->addWidget(lblMiroir[2], 0, 0);
    target->addWidget(lblMiroir[3], 0, 1);
    target->addWidget(lstMiroirMod, 1, 0);
    target->addWidget(lstMiroirVoie, 1, 1);
    target->addWidget(lblMiroirType[1], 2, 1);

    frmMiroirType = NewControl<QGroupBox>(page, "frmMiroirType", 2320);
    auto* types = column(frmMiroirType);
    for (int i = 0; i < 3; ++i) {
        optMiroirType[i] = NewControl<QRadioButton>(frmMiroirType, indexed("optMiroirType", i), 2330 + i);
        types->addWidget(optMiroirType[i]);
    }
    // The third option is built and captioned but never shown.
    optMiroirType[2]->hide();
    types->addStretch(1);

    lvwMiroirs = newListView(page, "lvwMiroirs", 3);
    auto* buttons = new QVBoxLayout;
    // From top to bottom: Add (15), delete mirror (12), delete the channel's mirrors (13), Reset
    // (14).
    for (const auto& [index, tag] : {std::pair{15, 2394}, {12, 2391}, {13, 2392}, {14, 2393}})
        buttons->addWidget(newButton(page, index, tag));
    buttons->addStretch(1);

    auto* layout = new QGridLayout(page);
    layout->addWidget(frmSource, 0, 0);
    layout->addWidget(frmTarget, 0, 1);
    layout->addWidget(frmMiroirType, 0, 2);
    // The mirror table spans the source and target columns, and the buttons stand beside it under
    // the option group.
    layout->addWidget(lvwMiroirs, 1, 0, 1, 2);
    layout->addLayout(buttons, 1, 2);
}

// ---- page 4 ----

void wConfigGest::buildPage4() {
    QFrame* page = frmPage[4];
    lblBiblio = NewControl<QLabel>(page, "lblBiblio", 2411);
    txtBiblio = NewControl<QLineEdit>(page, "txtBiblio");
    // At most kLibraryBoxLength characters, each one the unit can hold or one that Tolerate
    // allowed; the event filter selects all the text on focus.
    txtBiblio->setMaxLength(kLibraryBoxLength);
    txtBiblio->setValidator(textValidator_);
    txtBiblio->installEventFilter(this);
    auto* edit = new QVBoxLayout;
    edit->addWidget(lblBiblio);
    edit->addWidget(txtBiblio);
    // Apply (5), Recall (6) and Reset (7), one above the other.
    for (const auto& [index, tag] : {std::pair{5, 33}, {6, 19}, {7, 29}})
        edit->addWidget(newButton(page, index, tag));
    edit->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    // Placement 0 takes the library list and the spare width.
    layout->addWidget(shpPlacement[0], 1);
    layout->addLayout(edit);
}

// ---- page 5 ----

void wConfigGest::buildPage5() {
    QFrame* page = frmPage[5];
    lblTxtModule = NewControl<QLabel>(page, "lblTxtModule", 2521);
    lblTxtVoie = NewControl<QLabel>(page, "lblTxtVoie", 2522);
    lblTxtSaisie = NewControl<QLabel>(page, "lblTxtSaisie", 2525);
    auto* boxes = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        txtTxtSaisie[i] = NewControl<QLineEdit>(page, indexed("txtTxtSaisie", i));
        // Both scribe boxes share the text validator with the library box, so a character
        // tolerated for one box is accepted in all of them.
        txtTxtSaisie[i]->setValidator(textValidator_);
        boxes->addWidget(txtTxtSaisie[i], 1);
    }
    auto* flags = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        chkText[i] = NewControl<QCheckBox>(page, indexed("chkText", i), 2523 + i);
        flags->addWidget(chkText[i]);
    }
    flags->addStretch(1);
    auto* buttons = new QHBoxLayout;
    // Apply (8), delete channel (9), delete module (10), Reset (11).
    for (const auto& [index, tag] : {std::pair{8, 33}, {9, 28}, {10, 27}, {11, 29}})
        buttons->addWidget(newButton(page, index, tag));
    buttons->addStretch(1);

    auto* layout = new QGridLayout(page);
    layout->addWidget(lblTxtModule, 0, 0);
    layout->addWidget(lblTxtVoie, 0, 1);
    layout->addWidget(shpPlacement[2], 1, 0);
    layout->addWidget(shpPlacement[3], 1, 1);
    // Placement 1, for the library list, spans rows 0 and 1 in column 2, which gets the most spare
    // width.
    layout->addWidget(shpPlacement[1], 0, 2, 2, 1);
    layout->addWidget(lblTxtSaisie, 2, 0, 1, 3);
    layout->addLayout(boxes, 3, 0, 1, 3);
    layout->addLayout(flags, 4, 0, 1, 3);
    layout->addLayout(buttons, 5, 0, 1, 3);
    layout->setColumnStretch(2, 2);
}

// ---- connections ----

void wConfigGest::connectControls() {
    // This also runs when SetPage changes the tab, not only when the user clicks.
    connect(tbsTabs, &QTabBar::currentChanged, this, [this] { tbsTabs_Click(); });
    // Index 4 has no button, so its slot stays null and is skipped.
    for (int i = 0; i < 16; ++i)
        if (cmdButtons[i])
            connect(cmdButtons[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
    connectPage1();
    connectPage2();
    connectPages3To5();
}

void wConfigGest::connectPage1() {
    using SL = ConfigEditModel::SpeedList;
    const std::pair<QListWidget*, SL> speeds[3] = {
        {lstVitessePanneau, SL::Panel}, {lstVitesseImp, SL::Printer}, {lstVitesseSuperv, SL::Supervision}};
    for (const auto& [list, kind] : speeds)
        connect(list, &QListWidget::currentRowChanged, this, [this, kind = kind](int row) {
            act("lstVitesse_Click", [&] { model_->SelectSpeed(kind, row); });
        });
    // clicked comes only from the user or click(), not from setChecked, so setting a box's state
    // from the model does not call the model back.
    connect(chkConf[0], &QCheckBox::clicked, this,
            [this](bool on) { act("chkConf_Click", [&] { model_->SetPrinterManagement(on); }); });
    connect(chkConf[1], &QCheckBox::clicked, this, [this](bool on) {
        act("chkConf_Click", [&] {
            model_->SetPrinter80Columns(on);
            // The 80-column choice changes the width the scribe boxes are laid out for.
            layOutScribeBoxes();
        });
    });
    for (int b = 0; b < PrinterCodeBoxes::Count; ++b) {
        // textEdited fires for typing only, not for setText, so the model sees what the user typed
        // and nothing that Show writes back.
        connect(txtCodeChgt[b], &QLineEdit::textEdited, this, [this, b](const QString& text) {
            act("txtCodeChgt_Change", [&] { model_->SetCodeBox(ConfigEditModel::CodeRow::Change, b, text); });
        });
        connect(txtCodeRetN[b], &QLineEdit::textEdited, this, [this, b](const QString& text) {
            act("txtCodeRetN_Change", [&] { model_->SetCodeBox(ConfigEditModel::CodeRow::Return, b, text); });
        });
    }
}

void wConfigGest::connectPage2() {
    connect(lstConf[0], &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstConf_Click", [&] { model_->SelectConfModule(row); }); });
    connect(lstConf[1], &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstConf_Click", [&] { model_->SelectConfType(row); }); });
    connect(lstConf[2], &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstConf_Click", [&] { model_->SelectConfChannel(row); }); });
    connect(lstConf[3], &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstConf_Click", [&] { model_->SelectConfKind(row); }); });
    for (int i = 0; i < 2; ++i)
        connect(optConfNoNf[i], &QRadioButton::clicked, this,
                [this, i] { act("optConfNoNf_Click", [&] { model_->SelectConfContact(i); }); });
    connect(lvwConfig, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The clicked item's top-level index is the table row passed to the model.
        act("lvwConfig_Click", [&] { model_->ClickChannelTable(lvwConfig->indexOfTopLevelItem(item)); });
    });
}

void wConfigGest::connectPages3To5() {
    connect(lstTxtModule, &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstTxtModule_Click", [&] { model_->SelectModule(row); }); });
    connect(lstTxtVoie, &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstTxtVoie_Click", [&] { model_->SelectChannel(row); }); });
    connect(lstMiroirMod, &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstMiroirMod_Click", [&] { model_->SelectTargetModule(row); }); });
    connect(lstMiroirVoie, &QListWidget::currentRowChanged, this,
            [this](int row) { act("lstMiroirVoie_Click", [&] { model_->SelectTargetChannel(row); }); });
    for (int i = 0; i < 3; ++i)
        connect(optMiroirType[i], &QRadioButton::clicked, this,
                [this, i] { act("optMiroirType_Click", [&] { model_->SelectMirrorOption(i); }); });
    connect(lvwMiroirs, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // When there is no current item, the model is told -1.
        act("lvwMiroirs_Click",
            [&] { model_->SelectMirror(item ? lvwMiroirs->indexOfTopLevelItem(item) : -1); });
    });
    connect(lvwBiblio, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // lvwBiblio_Click runs through act, which names the procedure for errors and shows the
        // model again.
        if (!showing_)
            lvwBiblio_Click(item ? lvwBiblio->indexOfTopLevelItem(item) : -1);
    });
    connect(txtBiblio, &QLineEdit::textEdited, this, [this](const QString& text) {
        act("txtBiblio_Change", [&] { model_->EditLibraryText(UnitText::ToImage(text)); });
    });
    for (int i = 0; i < 2; ++i) {
        // Both boxes share one handler, which reads both of them to rebuild the whole scribe text.
        connect(txtTxtSaisie[i], &QLineEdit::textEdited, this, [this] {
            if (!showing_)
                txtTxtSaisie_Change();
        });
        connect(chkText[i], &QCheckBox::clicked, this, [this, i](bool on) {
            // Check box 0 sets the print flag and check box 1 the watchdog flag.
            act("chkText_Click",
                [&] { i == 0 ? model_->SetScribePrint(on) : model_->SetScribeWatchdog(on); });
        });
    }
}
