/*
 * Reads and writes one field-bus module's communication settings through the unit, in a modal
 * dialog. Choosing a module row posts a read to the worker; readingEnded keeps the result only if
 * that module is still chosen, and MiseAJourControles then shows the fields or empties the lists.
 * The list handlers write into fields_ only while showing_ is false, so code that sets the lists
 * never counts as an edit. Apply and OK run store, then writeSettings, then storeEnded, each step
 * on the worker. busy_ blocks clicks and module changes until the exchange ends.
 */
#include "wConfigModule.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ErrorHandling.h"
#include "Global.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "Naming.h"
#include "Nationality.h"
#include "TavoSession.h"
#include "UserMessage.h"
#include "WindowControls.h"

namespace {

// Indices of cmdBoutons. The item data role holds each speed entry's code next to its shown baud
// value.
constexpr int kCancel = 0;
constexpr int kApply = 1;
constexpr int kOk = 2;
constexpr int kSpeedCodeRole = Qt::UserRole;

QListWidget* newList(QWidget* parent, const QString& name) {
    auto* list = NewControl<QListWidget>(parent, name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The entry of a list, or none (-1) when the value is not in it.
int rowOrNone(int row, const QListWidget* list) {
    return row >= 0 && row < list->count() ? row : -1;
}

}  // namespace

// Inside Form_Load, Nationality runs before the lists are filled, and fillLists then adds entries
// already in the current language. MiseAJourControles(0, false) disables the settings, and slave 1
// is the starting value.
wConfigModule::wConfigModule(TavoSession& session, MainWindowHost& host, QWidget* parent)
    : QDialog(parent), session_(session), host_(host) {
    setObjectName("wConfigModule");
    setProperty("tag", 4000);
    buildControls();
    layOut();
    TrappedCall("wConfigModule.Form_Load", [&] {
        Nationality();
        fillLists();
        MiseAJourControles(0, false);
        fields_.slave = 1;
    });
}

void wConfigModule::buildControls() {
    frmFrames[0] = NewControl<QFrame>(this, "frmFrames_0");
    frmFrames[1] = NewControl<QFrame>(this, "frmFrames_1");
    const int labelTags[5] = {1211, 1212, 4201, 4202, 4203};
    QWidget* labelParents[5] = {frmFrames[0], frmFrames[0], frmFrames[1], frmFrames[1], frmFrames[1]};
    for (int i = 0; i < 5; ++i)
        lblLabel[i] = NewControl<QLabel>(labelParents[i], QString("lblLabel_%1").arg(i), labelTags[i]);
    lstModNum = newList(frmFrames[0], "lstModNum");
    txtModType = NewControl<QLineEdit>(frmFrames[0], "txtModType");
    txtModType->setReadOnly(true);
    lstSlave = newList(frmFrames[1], "lstSlave");
    lstBauds = newList(frmFrames[1], "lstBauds");
    lstBusCtl = newList(frmFrames[1], "lstBusCtl");

    frmAcquit = NewControl<QFrame>(this, "frmAcquit");
    lblKT410 = NewControl<QLabel>(frmAcquit, "lblKT410");
    lblKT410->setText("KT410");
    QFont underlined = lblKT410->font();
    underlined.setBold(true);
    underlined.setUnderline(true);
    lblKT410->setFont(underlined);
    chkAcquit = NewControl<QCheckBox>(frmAcquit, "chkAcquit", 4204);

    // Only OK is the default button, so Enter triggers OK and no other button.
    const int captions[3] = {12, 14, 15};
    for (int i = 0; i < 3; ++i) {
        cmdBoutons[i] = NewControl<QPushButton>(this, QString("cmdBoutons_%1").arg(i), captions[i]);
        cmdBoutons[i]->setAutoDefault(false);
        connect(cmdBoutons[i], &QPushButton::clicked, this, [this, i] { cmdBoutons_Click(i); });
    }
    cmdBoutons[kOk]->setDefault(true);

    // currentRowChanged also fires on setCurrentRow from code, which is why the settings handlers
    // check showing_. The checkbox's clicked signal fires only on user clicks.
    connect(lstModNum, &QListWidget::currentRowChanged, this, [this] { lstModNum_Click(); });
    connect(lstSlave, &QListWidget::currentRowChanged, this, [this] { lstSlave_Click(); });
    connect(lstBauds, &QListWidget::currentRowChanged, this, [this] { lstBauds_Click(); });
    connect(lstBusCtl, &QListWidget::currentRowChanged, this, [this] { lstBusCtl_Click(); });
    connect(chkAcquit, &QCheckBox::clicked, this, [this] { chkAcquit_Click(); });
}

void wConfigModule::layOut() {
    auto* module = new QVBoxLayout(frmFrames[0]);
    module->addWidget(lblLabel[0]);
    module->addWidget(lstModNum, 1);
    module->addWidget(lblLabel[1]);
    module->addWidget(txtModType);

    auto* settings = new QGridLayout(frmFrames[1]);
    settings->addWidget(lblLabel[2], 0, 0);
    settings->addWidget(lstSlave, 1, 0);
    settings->addWidget(lblLabel[3], 0, 1);
    settings->addWidget(lstBauds, 1, 1);
    settings->addWidget(lblLabel[4], 0, 2);
    settings->addWidget(lstBusCtl, 1, 2);

    auto* acquit = new QVBoxLayout(frmAcquit);
    acquit->addWidget(lblKT410);
    acquit->addWidget(chkAcquit);
    acquit->addStretch(1);

    // Without the acknowledgement frame, the module frame takes its place.
    auto* frames = new QHBoxLayout;
    frames->addWidget(frmFrames[0], 1);
    frames->addWidget(frmAcquit);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdBoutons[kOk]);
    buttons->addWidget(cmdBoutons[kCancel]);
    buttons->addWidget(cmdBoutons[kApply]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames, 1);
    layout->addWidget(frmFrames[1], 1);
    layout->addLayout(buttons);
    setMinimumSize(520, 480);
}

void wConfigModule::Nationality() {
    ApplyNationality(this, false);
    // The first module entry is re-read from text 16, and each bus controller from text 4301
    // onward: controller 2 takes text 4303.
    if (lstModNum->count() > 0)
        lstModNum->item(0)->setText("<" + GetText("16") + ">");
    for (int i = 0; i < lstBusCtl->count(); ++i)
        lstBusCtl->item(i)->setText(GetText(QString::number(4301 + i)));
}

// The module list (all modules, then 1..64), the slave numbers, the speeds with their codes and the
// bus controllers. The first module entry is chosen, which detects nothing.
void wConfigModule::fillLists() {
    showing_ = true;
    for (int i = 0; i < ModuleCommSettings::BusControllers; ++i)
        lstBusCtl->addItem(GetText(QString::number(4301 + i)));
    lstModNum->addItem("<" + GetText("16") + ">");
    for (int n = 1; n <= ModuleCommSettings::ModuleCount; ++n) {
        lstModNum->addItem(QString::number(n));
        lstSlave->addItem(QString::number(n));
    }
    // Each speed entry shows its bauds and keeps its code under kSpeedCodeRole, which showFields
    // and lstBauds_Click look up.
    for (const ModuleCommSettings::Speed& speed : ModuleCommSettings::Speeds()) {
        auto* item = new QListWidgetItem(QString::number(speed.bauds), lstBauds);
        item->setData(kSpeedCodeRole, speed.code);
    }
    // This row change still runs lstModNum_Click, which does not check showing_. Row 0 sets
    // module_ to 0 and returns before any exchange.
    lstModNum->setCurrentRow(0);
    showing_ = false;
}

void wConfigModule::lstModNum_Click() {
    TrappedCall("wConfigModule.lstModNum_Click", [&] {
        // Row 0 and no current row (-1) both mean module 0. type_ is reset and the settings
        // disabled before the read, so the previous module's values cannot be edited meanwhile.
        const int module = lstModNum->currentRow();
        module_ = module > 0 ? module : 0;
        type_ = 0;
        txtModType->clear();
        MiseAJourControles(0, false);
        if (module_ == 0) {
            txtModType->setText(ModuleTypeName(0));
            return;
        }
        // The host's prompt is saved here and restored by both worker callbacks, which also clear
        // busy.
        rememberedPrompt_ = host_.PanelText("Prompt");
        host_.setPanelText("Prompt", GetText("10111"));
        setBusy(true);
        worker_.Post(
            "wConfigModule.lstModNum_Click", [comm = comm(), module]() mutable { return comm.Read(module); },
            [this, module](const ModuleCommSettings::Reading& reading) { readingEnded(module, reading); },
            [this] {
                host_.setPanelText("Prompt", rememberedPrompt_);
                setBusy(false);
            });
    });
}

void wConfigModule::readingEnded(int module, const ModuleCommSettings::Reading& reading) {
    host_.setPanelText("Prompt", rememberedPrompt_);
    setBusy(false);
    TrappedCall("wConfigModule.lstModNum_Click", [&] {
        // A reading for a module that is no longer module_ is dropped, after the prompt and busy
        // state are restored.
        if (module != module_)
            return;
        type_ = reading.type;
        txtModType->setText(ModuleTypeName(static_cast<int16_t>(reading.type)));
        // type_ is taken even when the module is not settable; fields_ keeps its old values unless
        // the reading is settable.
        if (reading.settable)
            fields_ = reading.fields;
        MiseAJourControles(reading.type, reading.settable);
    });
}

// The settings can be changed only for a KT410 or KT610 whose settings were read; otherwise the lists
// show no choice. The acknowledgement frame is shown for a KT410 only.
void wConfigModule::MiseAJourControles(int32_t type, bool settable) {
    // The reading must be settable and the type must be settable for the settings to open.
    settable_ = settable && ModuleCommSettings::Settable(type);
    if (settable_) {
        showFields();
    } else {
        showing_ = true;
        // The lists are emptied of choice while showing_ is set; fields_ keeps its values.
        for (QListWidget* list : {lstSlave, lstBauds, lstBusCtl}) list->setCurrentRow(-1);
        showing_ = false;
    }
    refreshEnabled();
}

void wConfigModule::refreshEnabled() {
    // Editing needs both settable_ and no exchange running. The acknowledgement frame depends only
    // on settable_ and type_, and the module list and Cancel only on busy_.
    const bool editable = settable_ && !busy_;
    frmFrames[1]->setEnabled(editable);
    chkAcquit->setEnabled(editable);
    cmdBoutons[kApply]->setEnabled(editable);
    cmdBoutons[kOk]->setEnabled(editable);
    frmAcquit->setVisible(settable_ && ModuleCommSettings::HasAcknowledgement(type_));
    lstModNum->setEnabled(!busy_);
    cmdBoutons[kCancel]->setEnabled(!busy_);
}

void wConfigModule::showFields() {
    showing_ = true;
    // Slave n maps to row n-1; a slave outside the list selects nothing.
    lstSlave->setCurrentRow(rowOrNone(fields_.slave - 1, lstSlave));
    int speedRow = -1;
    // The speed is found by its code, not by position. The last match wins, and an unknown code
    // selects nothing.
    for (int row = 0; row < lstBauds->count(); ++row)
        if (lstBauds->item(row)->data(kSpeedCodeRole).toInt() == fields_.speedCode)
            speedRow = row;
    lstBauds->setCurrentRow(speedRow);
    lstBusCtl->setCurrentRow(rowOrNone(fields_.busController, lstBusCtl));
    // Only acknowledgement 1 checks the box; any other value unchecks it.
    chkAcquit->setChecked(fields_.acknowledgement == 1);
    showing_ = false;
}

void wConfigModule::lstSlave_Click() {
    if (!showing_ && lstSlave->currentRow() >= 0)
        fields_.slave = lstSlave->currentRow() + 1;
}

void wConfigModule::lstBauds_Click() {
    if (!showing_ && lstBauds->currentItem())
        fields_.speedCode = lstBauds->currentItem()->data(kSpeedCodeRole).toInt();
}

void wConfigModule::lstBusCtl_Click() {
    if (!showing_ && lstBusCtl->currentRow() >= 0)
        fields_.busController = lstBusCtl->currentRow();
}

void wConfigModule::chkAcquit_Click() {
    if (!showing_)
        fields_.acknowledgement = chkAcquit->isChecked() ? 1 : 0;
}

void wConfigModule::reject() {
    if (!busy_)
        QDialog::reject();
}

// Cancel goes through reject; Apply and OK go through store, with close true only for OK.
void wConfigModule::cmdBoutons_Click(int index) {
    if (busy_)
        return;
    if (index == kCancel)
        reject();
    else
        TrappedCall("wConfigModule.cmdBoutons_Click", [&] { store(index == kOk); });
}

// A new slave number where another module answers needs the user's word first.
void wConfigModule::store(bool close) {
    // An unchanged slave number, equal to module_, is written without asking whether another
    // module answers there.
    if (fields_.slave == module_) {
        writeSettings(close);
        return;
    }
    setBusy(true);
    const int module = module_;
    const int slave = fields_.slave;
    worker_.Post(
        "wConfigModule.cmdBoutons_Click",
        [comm = comm(), module, slave]() mutable { return comm.SlaveAnswers(module, slave); },
        [this, close](bool taken) {
            setBusy(false);
            // If another module answers and the user does not say Yes (No is the default), nothing
            // is written and the dialog stays.
            if (taken && MsgBox(GetText("4205"), MsgIcon::Exclamation, MsgButtons::YesNo, MsgAnswer::No) !=
                             MsgAnswer::Yes)
                return;
            TrappedCall("wConfigModule.cmdBoutons_Click", [&] { writeSettings(close); });
        },
        [this] { setBusy(false); });
}

// OK waits for command 39 as Apply does, so that a module that did not take its settings is told.
void wConfigModule::writeSettings(bool close) {
    setBusy(true);
    const int module = module_;
    const int32_t type = type_;
    // Module, type and fields are copied when the write is posted; the worker uses these copies.
    const ModuleCommFields fields = fields_;
    worker_.Post(
        "wConfigModule.cmdBoutons_Click",
        [comm = comm(), module, type, fields]() mutable { return comm.Store(module, type, fields, true); },
        [this, close](int32_t result) { storeEnded(result, close); }, [this] { setBusy(false); });
}

void wConfigModule::storeEnded(int32_t result, bool close) {
    setBusy(false);
    TrappedCall("wConfigModule.cmdBoutons_Click", [&] {
        // Any result other than eCommErrNone shows text 10100 and keeps the dialog open on the
        // same module.
        if (result != eCommErrNone) {
            ShowMessage(this, GetText("10100"), QMessageBox::Warning);
            return;
        }
        if (close)
            accept();
        else
            chooseModule(fields_.slave);
    });
}

// The module list moves to `module`, which detects and reads the module there.
void wConfigModule::chooseModule(int module) {
    // Setting the row that is already current emits no signal, so the handler is called directly.
    if (lstModNum->currentRow() == module)
        lstModNum_Click();
    else
        lstModNum->setCurrentRow(module);
}

// The settings of the session's unit, on its link.
ModuleCommSettings wConfigModule::comm() {
    // A new ModuleCommSettings is built on each call from the session's current link and unit
    // value.
    return ModuleCommSettings(session_.Link(), session_.UnitValue());
}

void wConfigModule::setBusy(bool busy) {
    // Repeating the same state does nothing, so each setOverrideCursor is matched by exactly one
    // restoreOverrideCursor.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    refreshEnabled();
}
