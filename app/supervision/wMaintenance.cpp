/*
 * Builds and drives the maintenance dialog. A clock page shows the unit's date and time every
 * second, holds fields to set the clock, and shows the unit's version and its date; a unit page
 * has counter reset, total reset and bus polling on or off with a display-only check box. Every
 * exchange with the unit goes through worker_, and the one-second timer skips a reading while one
 * runs or a message is up. Closing sets closing_, and while an exchange runs it only disables the
 * dialog. Each exchange's callback then calls closingAfterExchange, which finishes the close
 * instead of updating the controls.
 */
#include "wMaintenance.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "CommFunctions.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "Nationality.h"
#include "TavoSession.h"
#include "WindowControls.h"

namespace {

// The clock is read once a second, though a tick is skipped while an exchange or a message is
// under way.
constexpr int kReadMs = 1000;
// Tag of each cmdBoutons index: 0 close, 1 and 2 on the clock page, 3 to 6 on the unit page.
constexpr int kButtonTags[7] = {13, 1611, 1612, 1631, 1632, 1634, 1635};

QString failureText(int32_t result) {
    return QString("%1 (%2)").arg(GetText("10100")).arg(result);
}

}  // namespace

wMaintenance::wMaintenance(TavoSession& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName("wMaintenance");
    setProperty("tag", 1600);
    setModal(true);
    buildControls();
    Load();
}

wMaintenance::~wMaintenance() = default;

void wMaintenance::buildControls() {
    tbsTabs = NewControl<QTabWidget>(this, "tbsTabs");
    frmPage[0] = buildClockPage();
    frmPage[1] = buildUnitPage();
    tbsTabs->addTab(frmPage[0], QString());
    tbsTabs->addTab(frmPage[1], QString());
    SetTabTags(tbsTabs, {"1640", "1630"});

    // The pages have already created buttons 1 to 6 in their own layouts, so only button 0 is
    // created here; all seven are connected.
    for (int i = 0; i < 7; ++i) {
        if (!cmdBoutons[i])
            cmdBoutons[i] = NewControl<QPushButton>(this, QString("cmdBoutons_%1").arg(i), kButtonTags[i]);
        cmdBoutons[i]->setAutoDefault(false);
        connect(cmdBoutons[i], &QPushButton::clicked, this, [this, i] { cmdBoutons_Click(i); });
    }
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    bottom->addWidget(cmdBoutons[0]);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsTabs);
    layout->addLayout(bottom);

    tmrRead = NewControl<QTimer>(this, "tmrRead");
    tmrRead->setInterval(kReadMs);
    connect(tmrRead, &QTimer::timeout, this, [this] { tmrRead_Timer(); });
}

QFrame* wMaintenance::buildClockPage() {
    // Created without a parent; addTab then places the page inside tbsTabs.
    auto* page = NewControl<QFrame>(nullptr, "frmPage_0");
    auto* layout = new QVBoxLayout(page);

    auto* current = new QHBoxLayout();
    current->addWidget(NewControl<QLabel>(page, "lblCurrDateTitle", 1613));
    lblCurrDate = NewControl<QLabel>(page, "lblCurrDate");
    lblCurrDate->setFrameShape(QFrame::Panel);
    lblCurrDate->setFrameShadow(QFrame::Sunken);
    lblCurrDate->setMinimumWidth(150);
    current->addWidget(lblCurrDate);
    current->addStretch();
    layout->addLayout(current);

    auto* frmSet = NewControl<QGroupBox>(page, "frmSetDate", 1614);
    auto* fields = new QGridLayout(frmSet);
    for (int f = 0; f < ClockFields::kCount; ++f) {
        lblDate[f] = NewControl<QLabel>(frmSet, QString("lblDate_%1").arg(f));
        txtDate[f] = NewControl<QSpinBox>(frmSet, QString("txtDate_%1").arg(f));
        txtDate[f]->setRange(ClockFields::Minimum(f), ClockFields::Maximum(f));
        // The dialog filters these spin boxes' keys (eventFilter) so only digits are typed.
        txtDate[f]->installEventFilter(this);
        fields->addWidget(lblDate[f], 0, f, Qt::AlignHCenter);
        fields->addWidget(txtDate[f], 1, f);
    }
    cmdBoutons[1] = NewControl<QPushButton>(frmSet, "cmdBoutons_1", kButtonTags[1]);
    cmdBoutons[2] = NewControl<QPushButton>(frmSet, "cmdBoutons_2", kButtonTags[2]);
    auto* setButtons = new QHBoxLayout();
    setButtons->addWidget(cmdBoutons[1]);
    setButtons->addWidget(cmdBoutons[2]);
    fields->addLayout(setButtons, 2, 0, 1, ClockFields::kCount);
    layout->addWidget(frmSet);

    auto* frmVersion = NewControl<QGroupBox>(page, "frmVersion");
    auto* version = new QGridLayout(frmVersion);
    version->addWidget(NewControl<QLabel>(frmVersion, "lblVersionTitle_0", 1621), 0, 0);
    version->addWidget(NewControl<QLabel>(frmVersion, "lblVersionTitle_1", 1622), 1, 0);
    for (int i = 0; i < 2; ++i) {
        lblVersion[i] = NewControl<QLabel>(frmVersion, QString("lblVersion_%1").arg(i));
        version->addWidget(lblVersion[i], i, 1);
    }
    layout->addWidget(frmVersion);
    layout->addStretch();
    return page;
}

QFrame* wMaintenance::buildUnitPage() {
    auto* page = NewControl<QFrame>(nullptr, "frmPage_1");
    auto* layout = new QVBoxLayout(page);
    cmdBoutons[3] = NewControl<QPushButton>(page, "cmdBoutons_3", kButtonTags[3]);
    cmdBoutons[4] = NewControl<QPushButton>(page, "cmdBoutons_4", kButtonTags[4]);
    layout->addWidget(cmdBoutons[3]);
    layout->addWidget(cmdBoutons[4]);
    chkBusPolling = NewControl<QCheckBox>(page, "chkBusPolling", 1633);
    // Tristate so an unknown polling state can show as partially checked.
    chkBusPolling->setTristate(true);
    // Display only: the user switches polling with the two buttons.
    chkBusPolling->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkBusPolling->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(chkBusPolling);
    auto* polling = new QHBoxLayout();
    cmdBoutons[5] = NewControl<QPushButton>(page, "cmdBoutons_5", kButtonTags[5]);
    cmdBoutons[6] = NewControl<QPushButton>(page, "cmdBoutons_6", kButtonTags[6]);
    polling->addWidget(cmdBoutons[5]);
    polling->addWidget(cmdBoutons[6]);
    layout->addLayout(polling);
    layout->addStretch();
    return page;
}

void wMaintenance::Nationality() {
    ApplyNationality(this, false);
    // Text 1619 gives one label per clock field, shown above each spin box.
    const QStringList letters = ClockFields::Letters(GetText("1619"));
    for (int f = 0; f < ClockFields::kCount; ++f) lblDate[f]->setText(letters[f]);
}

// Text 1618 formats both the current time and the version date; it is looked up on each use, so a
// language change applies at once.
QString wMaintenance::displayFormat() const {
    return GetText("1618");
}

void wMaintenance::Load() {
    TrappedCall("wMaintenance.Form_Load", [&] {
        Nationality();
        tbsTabs->setCurrentIndex(0);
        // The first clock reading is posted at once with atLoad, so the fields start from the
        // unit's time rather than after the first tick.
        readClock(true);
        TavoComCtrl* link = &session_.Link();
        const int16_t unit = session_.UnitValue();
        worker_.Post([link, unit] { return Maintenance::ReadVersion(*link, unit); },
                     [this](const Maintenance::VersionReading& v) { versionRead(v); });
        tmrRead->start();
    });
}

void wMaintenance::tmrRead_Timer() {
    TrappedCall("wMaintenance.tmrRead_Timer", [&] {
        // One exchange at a time, and none while a message is up or the dialog is closing.
        if (worker_.Busy() || messages_.Showing() || closing_)
            return;
        readClock(false);
    });
}

// atLoad travels to clockRead, which fills the setting fields only on the first reading so later
// ticks do not overwrite what the user types.
void wMaintenance::readClock(bool atLoad) {
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    worker_.Post([link, unit] { return Maintenance::ReadClock(*link, unit); },
                 [this, atLoad](const Maintenance::ClockReading& r) { clockRead(r, atLoad); });
}

void wMaintenance::clockRead(const Maintenance::ClockReading& reading, bool atLoad) {
    // Once closing, the reading is dropped, and the close finishes here when no exchange is left
    // running.
    if (closingAfterExchange())
        return;
    TrappedCall("wMaintenance.tmrRead_Timer", [&] {
        lblCurrDate->setText(Maintenance::ClockText(reading, displayFormat()));
        switch (Maintenance::BusPollingOf(reading.status)) {
            case Maintenance::BusPolling::On:
                chkBusPolling->setCheckState(Qt::Checked);
                break;
            case Maintenance::BusPolling::Off:
                chkBusPolling->setCheckState(Qt::Unchecked);
                break;
            case Maintenance::BusPolling::Unknown:
                chkBusPolling->setCheckState(Qt::PartiallyChecked);
                break;
        }
        // Only the first reading fills the fields, and only when the unit gave a time.
        if (atLoad && reading.time)
            setFields(ClockFields::Of(*reading.time));
        // maintenance_ is kept across readings and decides on each reading whether the text 1615
        // warning is shown.
        if (maintenance_.TakeNoDateReport(reading))
            tell(GetText("1615"), MsgIcon::Exclamation);
    });
}

void wMaintenance::versionRead(const Maintenance::VersionReading& reading) {
    // A failed version reading leaves both labels as they were, with no message.
    if (closingAfterExchange() || reading.result != eCommErrNone)
        return;
    lblVersion[0]->setText(Maintenance::VersionText(reading.version));
    lblVersion[1]->setText(
        reading.date.isValid() ? QDateTime(reading.date, QTime(0, 0)).toString(displayFormat()) : QString());
}

ClockFields wMaintenance::Fields() const {
    ClockFields fields;
    for (int f = 0; f < ClockFields::kCount; ++f) fields.values[f] = txtDate[f]->value();
    return fields;
}

void wMaintenance::setFields(const ClockFields& fields) {
    for (int f = 0; f < ClockFields::kCount; ++f) txtDate[f]->setValue(fields.values[f]);
}

void wMaintenance::cmdBoutons_Click(int index) {
    TrappedCall("wMaintenance.cmdBoutons_Click", [&] {
        // Nothing new starts once closing; the close waits only for the exchange already running.
        if (closing_)
            return;
        TavoComCtrl* link = &session_.Link();
        const int16_t unit = session_.UnitValue();
        switch (index) {
            case 0:
                reject();
                break;
            case 1:
                // Fills the fields with UnitClockNow's time without sending it; button 2 sends
                // what the fields hold.
                setFields(ClockFields::Of(UnitClockNow()));
                break;
            case 2:
                writeTime();
                break;
            case 3:
                askResetCounters();
                break;
            case 4:
                askTotalReset();
                break;
            case 5:
            case 6:
                // Button 5 turns bus polling off, button 6 turns it on.
                sendCommand(
                    [link, unit, on = index == 6] { return Maintenance::SetBusPolling(*link, unit, on); });
                break;
            default:
                break;
        }
    });
}

void wMaintenance::writeTime() {
    const std::optional<QDateTime> time = Fields().CheckedTime();
    // When CheckedTime rejects the field values, text 1617 is shown and nothing is sent.
    if (!time) {
        tell(GetText("1617"), MsgIcon::Exclamation);
        return;
    }
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    sendCommand([link, unit, t = *time] { return Maintenance::WriteClock(*link, unit, t); });
}

void wMaintenance::askResetCounters() {
    bool yes = false;
    messages_.Show([&] {
        yes = MsgBox(cmdBoutons[3]->text() + "\n" + GetText("10110"), MsgIcon::Question, MsgButtons::YesNo,
                     MsgAnswer::Yes) == MsgAnswer::Yes;
    });
    // yes is read right after Show returns, so the answer is known before any command is posted.
    if (!yes)
        return;
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    sendCommand([link, unit] { return Maintenance::ResetCounters(*link, unit); });
}

void wMaintenance::askTotalReset() {
    bool ok = false;
    messages_.Show([&] {
        // '|' in text 1680 marks line breaks, and Cancel is the default answer for this
        // destructive reset.
        ok = MsgBox(GetText("1680").replace('|', '\n'), MsgIcon::Exclamation, MsgButtons::OkCancel,
                    MsgAnswer::Cancel) == MsgAnswer::Ok;
    });
    if (!ok)
        return;
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    sendCommand([link, unit] { return Maintenance::TotalReset(*link, unit); });
}

// Sends a command on the worker; a failure is shown with its result.
template <class Job>
void wMaintenance::sendCommand(Job job) {
    worker_.Post(std::move(job), [this](int32_t result) {
        // After a close was asked the result is dropped, and the close may finish here.
        if (closingAfterExchange())
            return;
        if (result != eCommErrNone)
            tell(failureText(result), MsgIcon::Critical);
    });
}

void wMaintenance::tell(const QString& text, MsgIcon icon) {
    messages_.Show([text, icon] { MsgBox(text, icon); });
}

bool wMaintenance::eventFilter(QObject* watched, QEvent* event) {
    // Only digits reach a date field from the keyboard (arrows and editing keys still work).
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Printable non-digit keys are swallowed; keys with empty text such as the arrows, and
        // control characters such as Backspace, pass on.
        if (!text.isEmpty() && text[0].isPrint() && !text[0].isDigit())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Close and Escape both come here. The timer stops first so no new reading starts; with an
// exchange running, the dialog is disabled and that exchange's callback finishes the close through
// closingAfterExchange.
void wMaintenance::reject() {
    if (closing_)
        return;
    tmrRead->stop();
    closing_ = true;
    if (worker_.Busy()) {
        setEnabled(false);
        return;
    }
    finishClose();
}

void wMaintenance::closeEvent(QCloseEvent* event) {
    // A title-bar close is refused until finishClose has set closed_, so it takes the same path as
    // reject.
    if (!closed_) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

// Each exchange's callback calls this first; true means its result must be ignored.
bool wMaintenance::closingAfterExchange() {
    if (!closing_)
        return false;
    if (!worker_.Busy())
        finishClose();
    return true;
}

void wMaintenance::finishClose() {
    // Guarded by closed_ so done() runs once, even when several callbacks reach here.
    if (closed_)
        return;
    closed_ = true;
    done(QDialog::Accepted);
}
