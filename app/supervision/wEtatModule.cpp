/*
 * A modal dialog that shows one module of the unit at a time: its configured and detected type, up
 * to two columns of lamps, the horn, and six command buttons. Every exchange with the unit is
 * posted to worker_, and its result comes back to a handler on the dialog's thread. Load reads the
 * configured types, a list selection may start a detection, and a detection that finds a polled
 * module starts the one-second poll. tmrClign advances the blink phase, and the lamps are
 * repainted on each of its ticks. A close sets closing_ and waits until the worker is idle; every
 * result handler checks closingAfterExchange before it shows anything.
 */
#include "wEtatModule.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ErrorHandling.h"
#include "Global.h"
#include "LampShape.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "Nationality.h"
#include "TavoSession.h"
#include "WindowControls.h"

namespace {

// Lamps are numbered column by column: buildLampColumn puts lamp column*12+row into shpVoyant, so
// lamps 0..11 form the left column and 12..23 the right. kButtonTags gives each cmdBoutons its
// text tag, and index 0 is the dialog's close button.
constexpr int kPollMs = 1000;
constexpr int kLampsPerColumn = 12;
constexpr int kButtonTags[7] = {13, 1221, 1222, 1223, 1224, 1225, 1226};

// The communication-failure text followed by the result code, e.g. result -5 gives "<text 10100>
// (-5)".
QString failureText(int32_t result) {
    return QString("%1 (%2)").arg(GetText("10100")).arg(result);
}

}  // namespace

// Load runs from the constructor, so the configured-types read has already been posted by the time
// the caller shows the dialog.
wEtatModule::wEtatModule(TavoSession& session, MainWindowHost& host, QWidget* parent)
    : QDialog(parent), session_(session), host_(host) {
    setObjectName("wEtatModule");
    setProperty("tag", 1200);
    setModal(true);
    buildControls();
    Load();
}

// Only when finishClose never ran: it already restores the prompt itself.
wEtatModule::~wEtatModule() {
    if (!closed_)
        host_.setPanelText("Prompt", promptAtLoad_);
}

// Button 0 is parented to the dialog and placed at the bottom right, while buttons 1..6 go into
// frmCommandes. autoDefault is off so that focusing a button does not make it the one Enter
// presses.
void wEtatModule::buildControls() {
    lstModNum = NewControl<QListWidget>(this, "lstModNum");
    lstModNum->setFixedWidth(130);
    auto* frmModule = NewControl<QGroupBox>(this, "frmModule", 1211);
    auto* moduleGrid = new QGridLayout(frmModule);
    for (int i = 0; i < 2; ++i) {
        lblModTitle[i] = NewControl<QLabel>(frmModule, QString("lblModTitle_%1").arg(i), 1212 + i);
        lblModType[i] = NewControl<QLabel>(frmModule, QString("lblModType_%1").arg(i));
        lblModType[i]->setMinimumWidth(80);
        lblModType[i]->setFrameShape(QFrame::Panel);
        lblModType[i]->setFrameShadow(QFrame::Sunken);
        moduleGrid->addWidget(lblModTitle[i], i, 0);
        moduleGrid->addWidget(lblModType[i], i, 1);
    }

    auto* frmVoyants = NewControl<QGroupBox>(this, "frmVoyants", 1214);
    auto* lampsLayout = new QVBoxLayout(frmVoyants);
    auto* columns = new QHBoxLayout();
    columns->addWidget(buildLampColumn(0));
    columns->addWidget(buildLampColumn(1));
    lampsLayout->addLayout(columns);
    lampsLayout->addWidget(NewControl<QLabel>(frmVoyants, "lblHint", 1219));

    auto* frmKlaxon = NewControl<QGroupBox>(this, "frmKlaxon", 1215);
    auto* hornLayout = new QHBoxLayout(frmKlaxon);
    shpKlaxon = NewControl<LampShape>(frmKlaxon, "shpKlaxon");
    hornLayout->addWidget(shpKlaxon);
    hornLayout->addStretch();

    auto* frmCommandes = NewControl<QGroupBox>(this, "frmCommandes", 1216);
    auto* commands = new QVBoxLayout(frmCommandes);
    for (int i = 0; i < 7; ++i) {
        cmdBoutons[i] = NewControl<QPushButton>(i == 0 ? static_cast<QWidget*>(this) : frmCommandes,
                                                QString("cmdBoutons_%1").arg(i), kButtonTags[i]);
        cmdBoutons[i]->setAutoDefault(false);
        connect(cmdBoutons[i], &QPushButton::clicked, this, [this, i] { cmdBoutons_Click(i); });
        if (i > 0)
            commands->addWidget(cmdBoutons[i]);
    }
    commands->addStretch();

    auto* frmEtat = NewControl<QGroupBox>(this, "frmEtat", 1220);
    auto* stateLayout = new QVBoxLayout(frmEtat);
    stateLayout->addWidget(frmKlaxon);
    stateLayout->addWidget(frmCommandes);

    auto* left = new QVBoxLayout();
    left->addWidget(lstModNum);
    auto* right = new QVBoxLayout();
    right->addWidget(frmModule);
    auto* body = new QHBoxLayout();
    body->addWidget(frmVoyants);
    body->addWidget(frmEtat);
    right->addLayout(body);
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    bottom->addWidget(cmdBoutons[0]);
    right->addLayout(bottom);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    tmrPoll = NewControl<QTimer>(this, "tmrPoll");
    tmrPoll->setInterval(kPollMs);
    connect(tmrPoll, &QTimer::timeout, this, [this] { tmrPoll_Timer(); });
    tmrClign = NewControl<QTimer>(this, "tmrClign");
    tmrClign->setInterval(BlinkPhase::kTickMs);
    connect(tmrClign, &QTimer::timeout, this, [this] { tmrClign_Timer(); });

    mnuModulePopup = NewControl<QMenu>(this, "mnuModulePopup");
    // Slot 0 is left empty so that items are indexed 1..kForcingItems, the numbers that
    // ForcingItems returns. mnuModuleCancel has no handler: choosing it just closes the popup.
    mnuModuleActiVoie[0] = nullptr;
    for (int item = 1; item <= ModuleStatus::kForcingItems; ++item) {
        mnuModuleActiVoie[item] = mnuModulePopup->addAction(QString());
        mnuModuleActiVoie[item]->setObjectName(QString("mnuModuleActiVoie_%1").arg(item));
        connect(mnuModuleActiVoie[item], &QAction::triggered, this,
                [this, item] { mnuModuleActiVoie_Click(item); });
    }
    mnuModuleSep = mnuModulePopup->addSeparator();
    mnuModuleSep->setObjectName("mnuModuleSep");
    mnuModuleCancel = mnuModulePopup->addAction(QString());
    mnuModuleCancel->setObjectName("mnuModuleCancel");
}

// Lamps 0..11 (left) or 12..23 (right), top to bottom, each with its label.
QWidget* wEtatModule::buildLampColumn(int column) {
    auto* frame = NewControl<QGroupBox>(this, QString("frmVoies_%1").arg(column), 1217 + column);
    auto* grid = new QGridLayout(frame);
    for (int row = 0; row < kLampsPerColumn; ++row) {
        const int lamp = column * kLampsPerColumn + row;
        shpVoyant[lamp] = NewControl<LampShape>(frame, QString("shpVoyant_%1").arg(lamp));
        lblVoyant[lamp] = NewControl<QLabel>(frame, QString("lblVoyant_%1").arg(lamp));
        lblVoyant[lamp]->setMinimumWidth(230);
        lblVoyant[lamp]->setProperty("lamp", lamp);
        shpVoyant[lamp]->setProperty("lamp", lamp);
        lblVoyant[lamp]->installEventFilter(this);
        shpVoyant[lamp]->installEventFilter(this);
        grid->addWidget(shpVoyant[lamp], row, 0);
        grid->addWidget(lblVoyant[lamp], row, 1);
    }
    return frame;
}

// Row 0 of the list is the entry without a module number, and it gets text 16 in angle brackets.
// Nationality only renames it once the rows exist, which is why Load adds the rows first.
void wEtatModule::Nationality() {
    ApplyNationality(this, false);
    bool found = false;
    mnuModulePopup->setTitle(MenuCaption("mnuModulePopup", &found));
    for (int item = 1; item <= ModuleStatus::kForcingItems; ++item)
        mnuModuleActiVoie[item]->setText(MenuCaption(QString("mnuModuleActiVoie%1").arg(item), &found));
    mnuModuleCancel->setText(MenuCaption("mnuModuleCancel", &found));
    if (lstModNum->count() > 0)
        lstModNum->item(0)->setText("<" + GetText("16") + ">");
}

// The row signal is connected before setCurrentRow(0), so the first selection runs lstModNum_Click
// and lays out row 0. The configured types are read on the worker, and configuredTypesRead shows
// them.
void wEtatModule::Load() {
    TrappedCall("wEtatModule.Form_Load", [&] {
        lstModNum->addItem(QString());
        for (int m = 1; m <= ModuleStatus::kModules; ++m) lstModNum->addItem(QString::number(m));
        Nationality();
        promptAtLoad_ = host_.PanelText("Prompt");
        connect(lstModNum, &QListWidget::currentRowChanged, this, [this] { lstModNum_Click(); });
        lstModNum->setCurrentRow(0);
        tmrClign->start();

        TavoComCtrl* link = &session_.Link();
        const int16_t unit = session_.UnitValue();
        worker_.Post([link, unit] { return ModuleStatus::ReadConfiguredTypes(*link, unit); },
                     [this](const ModuleStatus::ConfiguredTypes& types) { configuredTypesRead(types); });
    });
}

// The types are stored even when closing, before the close check. An exchange error shows the
// failure text with its code; an incomplete read shows text 10100 without a code.
void wEtatModule::configuredTypesRead(const ModuleStatus::ConfiguredTypes& types) {
    status_.SetConfiguredTypes(types);
    if (closingAfterExchange())
        return;
    showTypes();
    if (types.result != eCommErrNone)
        tell(failureText(types.result));
    else if (!types.complete)
        tell(GetText("10100"));
}

// Polling stops at once so that no reading for the old module is shown, and layout type 0 is
// applied before the new module is known. When a detection is needed, the real layout comes later,
// in detected. currentRow -1 is clamped to row 0.
void wEtatModule::lstModNum_Click() {
    TrappedCall("wEtatModule.lstModNum_Click", [&] {
        if (closing_)
            return;
        tmrPoll->stop();
        lblModType[0]->clear();
        lblModType[1]->clear();
        status_.Select(std::max(0, lstModNum->currentRow()));
        MiseEnFormeModule(0);
        if (const std::optional<int> module = status_.ModuleToDetect()) {
            startDetection(*module);
            return;
        }
        showTypes();
        MiseEnFormeModule(status_.Type());
    });
}

// A counter lets detections overlap: the prompt is saved and the wait cursor set only by the
// first, and both are restored only when the last one ends. Example: two quick selections count 1
// and then 2; the first result brings the count to 1, and the second to 0 and restores. The
// selection is sent with the job so ApplyDetection can judge the result against the current one.
void wEtatModule::startDetection(int module) {
    if (detectionsRunning_++ == 0) {
        promptBeforeDetection_ = host_.PanelText("Prompt");
        setCursor(Qt::WaitCursor);
    }
    host_.setPanelText("Prompt", GetText("10111"));
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    const uint64_t selection = status_.Selection();
    worker_.Post(
        [link, unit, module, selection] { return ModuleStatus::Detect(*link, unit, module, selection); },
        [this](const ModuleStatus::Detection& d) { detected(d); });
}

// The counter is decremented before the close check, so the cursor and prompt are restored even
// when the panel is closing. A module that is polled gets one reading at once instead of waiting a
// full second for the timer.
void wEtatModule::detected(const ModuleStatus::Detection& detection) {
    if (--detectionsRunning_ == 0) {
        host_.setPanelText("Prompt", promptBeforeDetection_.value_or(QString()));
        promptBeforeDetection_.reset();
        unsetCursor();
    }
    if (closingAfterExchange() || !status_.ApplyDetection(detection))
        return;
    TrappedCall("wEtatModule.lstModNum_Click", [&] {
        showTypes();
        MiseEnFormeModule(status_.Type());
        if (status_.PollsModule()) {
            tmrPoll_Timer();
            tmrPoll->start();
        }
    });
}

void wEtatModule::showTypes() {
    lblModType[0]->setText(status_.ConfiguredName());
    lblModType[1]->setText(status_.DetectedName());
}

// A lamp whose channel is 0 is hidden with its label. Labels only get captions when a real module
// (not row 0) is selected. The channel is stored on the label for the right-click popup.
void wEtatModule::MiseEnFormeModule(int type) {
    const int module = status_.Module();
    for (int lamp = 0; lamp < ModuleStatus::kLamps; ++lamp) {
        const int channel = ModuleStatus::ChannelOfLamp(type, lamp);
        shpVoyant[lamp]->setVisible(channel != 0);
        lblVoyant[lamp]->setVisible(channel != 0);
        lblVoyant[lamp]->setProperty("channel", channel);
        lblVoyant[lamp]->setText(channel != 0 && module != 0
                                     ? ModuleStatus::ChannelCaption(session_.Configuration(), module, channel)
                                     : QString());
    }
    for (int i = 1; i <= 6; ++i)
        cmdBoutons[i]->setEnabled(ModuleStatus::ButtonsEnabled(status_.ListIndex(), type));
    paintLamps();
}

// Only lamps with a channel are coloured. The colour depends on both the lamp code and phase_, so
// blinking codes change on each tmrClign tick.
void wEtatModule::paintLamps() {
    const int type = status_.Type();
    for (int lamp = 0; lamp < ModuleStatus::kLamps; ++lamp) {
        const int channel = ModuleStatus::ChannelOfLamp(type, lamp);
        if (channel != 0)
            shpVoyant[lamp]->setColour(phase_.Colour(status_.LampCode(channel)));
    }
    shpKlaxon->setColour(HornColour(status_.Horn()));
}

void wEtatModule::tmrClign_Timer() {
    phase_.Tick();
    paintLamps();
}

// Also called directly by detected. The busy check keeps exchanges to one at a time, so a slow
// reading makes the timer skip ticks rather than queue them.
void wEtatModule::tmrPoll_Timer() {
    TrappedCall("wEtatModule.tmrPoll_Timer", [&] {
        const std::optional<ModuleStatus::PollRequest> request = status_.NextPoll();
        // One exchange at a time, and none while a message is up or the panel is closing.
        if (!request || worker_.Busy() || messages_.Showing() || closing_)
            return;
        TavoComCtrl* link = &session_.Link();
        const int16_t unit = session_.UnitValue();
        worker_.Post([link, unit, r = *request] { return ModuleStatus::Poll(*link, unit, r); },
                     [this](const ModuleStatus::Reading& reading) { pollRead(reading); });
    });
}

// The reading is applied to status_ before the close check, so the stored state follows every
// reply even during a close. Stale and wrong-length readings leave the display as it is.
void wEtatModule::pollRead(const ModuleStatus::Reading& reading) {
    const ModuleStatus::PollOutcome outcome = status_.Apply(reading);
    if (closingAfterExchange())
        return;
    switch (outcome) {
        case ModuleStatus::PollOutcome::Shown:
            host_.setPanelText("Prompt", QString());
            paintLamps();
            break;
        case ModuleStatus::PollOutcome::NoAnswer:
            paintLamps();
            askAfterFailedPoll();
            break;
        case ModuleStatus::PollOutcome::Stale:
        case ModuleStatus::PollOutcome::WrongLength:
            break;
    }
}

// While the box is up, messages_ makes tmrPoll_Timer skip, so no further failure boxes pile up.
// Retry lets polling go on; Cancel stops the timer until another module selection or detection
// starts it.
void wEtatModule::askAfterFailedPoll() {
    host_.setPanelText("Prompt", GetText("10100"));
    messages_.Show([this] {
        if (MsgBox(GetText("10100"), MsgIcon::Exclamation, MsgButtons::RetryCancel, MsgAnswer::Retry) ==
            MsgAnswer::Cancel)
            tmrPoll->stop();
    });
}

// Button 0 closes the panel. The others send a command only when ButtonCommand allows that button
// for the selected module, and the reply goes to commandDone.
void wEtatModule::cmdBoutons_Click(int index) {
    TrappedCall("wEtatModule.cmdBoutons_Click", [&] {
        if (index == 0) {
            reject();
            return;
        }
        if (closing_ || !ModuleStatus::ButtonCommand(index, status_.Module()))
            return;
        TavoComCtrl* link = &session_.Link();
        const int16_t unit = session_.UnitValue();
        const int module = status_.Module();
        worker_.Post([link, unit, index,
                      module] { return ModuleStatus::SendButtonCommand(*link, unit, index, module); },
                     [this](int32_t result) { commandDone(result); });
    });
}

void wEtatModule::commandDone(int32_t result) {
    if (closingAfterExchange())
        return;
    if (result != eCommErrNone)
        tell(failureText(result));
}

// Every forcing item is hidden first, and only those valid for the lamp's channel are shown again.
// With none valid, the separator is hidden too and the popup holds only Cancel. The popup opens at
// the label's top-left corner.
void wEtatModule::lblVoyant_MouseDown(int lamp) {
    TrappedCall("wEtatModule.lblVoyant_MouseDown", [&] {
        if (lamp < 0 || lamp >= ModuleStatus::kLamps || closing_)
            return;
        mnuModuleSep->setVisible(false);
        for (int item = 1; item <= ModuleStatus::kForcingItems; ++item)
            mnuModuleActiVoie[item]->setVisible(false);
        popupChannel_ = lblVoyant[lamp]->property("channel").toInt();
        const std::vector<int> items = ModuleStatus::ForcingItems(status_.Type(), popupChannel_);
        for (int item : items) mnuModuleActiVoie[item]->setVisible(true);
        mnuModuleSep->setVisible(!items.empty());
        mnuModulePopup->popup(lblVoyant[lamp]->mapToGlobal(QPoint(0, 0)));
    });
}

// The choice is stored in status_ for the channel right-clicked last; no exchange is posted here.
void wEtatModule::mnuModuleActiVoie_Click(int item) {
    TrappedCall("wEtatModule.mnuModuleActiVoie_Click", [&] { status_.ChooseForcing(popupChannel_, item); });
}

// Going through messages_ also pauses polling while the message is up.
void wEtatModule::tell(const QString& text) {
    messages_.Show([text] { MsgBox(text, MsgIcon::Exclamation); });
}

// Escape, the close button and button 0 all end here. With an exchange still on the worker, the
// dialog is disabled and left open; the next result handler finishes the close through
// closingAfterExchange.
void wEtatModule::reject() {
    if (closing_)
        return;
    tmrPoll->stop();
    tmrClign->stop();
    closing_ = true;
    if (worker_.Busy()) {
        // The exchange in progress finishes on the worker; the panel closes when it comes back.
        setEnabled(false);
        return;
    }
    finishClose();
}

// Until finishClose has run, a window close is refused and turned into reject, so it waits for the
// worker the same way.
void wEtatModule::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

// In a result handler: true when the panel is closing, which it does once the last exchange is back.
bool wEtatModule::closingAfterExchange() {
    if (!closing_)
        return false;
    if (!worker_.Busy())
        finishClose();
    return true;
}

// closed_ guards against a second run. The result is Accepted whichever way the panel was closed.
void wEtatModule::finishClose() {
    if (closed_)
        return;
    closed_ = true;
    host_.setPanelText("Prompt", promptAtLoad_);
    done(QDialog::Accepted);
}

// A right press on any lamp or label carrying the "lamp" property opens the forcing popup and is
// consumed. All other events pass on unchanged.
bool wEtatModule::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        const QVariant lamp = watched->property("lamp");
        if (lamp.isValid()) {
            lblVoyant_MouseDown(lamp.toInt());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
