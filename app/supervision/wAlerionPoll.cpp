// The event monitor's window: the poll cycle on the worker, and what each tick shows.
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include "ErrorHandling.h"
#include "Global.h"
#include "MainWindowHost.h"
#include "TavoComCtrl.h"
#include "UnitWorker.h"
#include "UserMessage.h"
#include "wAlerion.h"
#include "wCommError.h"

namespace {

// The pictures "BellOn" and "BellOff" (imlPictures).
QPixmap bellPicture(const QStyle* style, bool silenced) {
    const QIcon icon =
        silenced ? QIcon::fromTheme("audio-volume-muted", style->standardIcon(QStyle::SP_MediaVolumeMuted))
                 : QIcon::fromTheme("audio-volume-high", style->standardIcon(QStyle::SP_MediaVolume));
    return icon.pixmap(32, 32);
}

Qt::CheckState checkStateOf(AlarmBell::State state) {
    switch (state) {
        case AlarmBell::State::Ticked:
            return Qt::Checked;
        case AlarmBell::State::Unticked:
            return Qt::Unchecked;
        default:
            return Qt::PartiallyChecked;
    }
}

}  // namespace

int wAlerion::JobsInFlight() const {
    return worker_ ? worker_->Pending() : 0;
}

// A job's result has been taken (the worker counts it done before): the window goes once none is left.
void wAlerion::jobEnded() {
    if (closing_ && !worker_->Busy())
        finishClose();
}

void wAlerion::tmrPoll_Timer() {
    TrappedCall("wAlerion.tmrPoll_Timer", [&] {
        tmrPoll->stop();
        if (closing_)
            return;
        PollCycle* cycle = cycle_.get();
        worker_->Post([cycle] { return cycle->Tick(); },
                      [this](const TickResult& result) { tickEnded(result); });
    });
}

void wAlerion::tickEnded(const TickResult& r) {
    TrappedCall("wAlerion.tmrPoll_Timer", [&] {
        if (closing_ || r.stopped)
            return;
        if (r.errorNumber != 0 && r.errorIsNew)
            ReportError("wAlerion.tmrPoll_Timer", r.errorNumber);
        if (r.statusResult != 0) {
            showCommFailure(r);
        } else {
            showCommRestored(r.storedEvents);
            if (r.bufferRead && lists_.ApplyPass(r.records, r.lines)) {
                bell_.NewAlarm();
                showBell();
            }
            if (r.logFailure && r.logFailureIsNew)
                ReportError("wAlerion.WriteLineToLog", r.logFailure->number);
            ringBell();
        }
        emit tickShown(r);
    });
    // Also after an error report: polling goes on.
    if (!closing_)
        tmrPoll->start();
    jobEnded();
}

void wAlerion::acknowledgementEnded(int32_t result) {
    TrappedCall("wAlerion.cmdAck_Click", [&] {
        if (!closing_ && result != 0 && result != eCommErrAbort)
            host_.setPanelText("Prompt", GetText("10100"));
    });
    jobEnded();
}

// The unit does not answer: the blinking warning (one at a time) over the main window, a beep, and
// text 10100 in the prompt.
void wAlerion::showCommFailure(const TickResult&) {
    if (!commError_) {
        QWidget* mainWindow = host_.MdiArea() ? host_.MdiArea()->window() : window();
        commError_ = new wCommError(mainWindow);
        commError_->setAttribute(Qt::WA_DeleteOnClose);
        commError_->OnQuit = [this] { requestClose(); };
        commError_->show();
    }
    Beep();
    host_.setPanelText("Prompt", GetText("10100"));
}

void wAlerion::showCommRestored(int storedEvents) {
    if (commError_)
        commError_->deleteLater();
    host_.setPanelText("Prompt", QString());
    host_.setPanelText("NbrEvents", QString::number(storedEvents));
}

// One beep every two polls while alarms wait, unless the bell is silenced.
void wAlerion::ringBell() {
    if (bell_.Poll(lists_.Nack().Count() > 0))
        Beep();
    showCaption();
}

void wAlerion::showCaption() {
    QFont font = cmdAck->font();
    font.setBold(bell_.CaptionBold());
    cmdAck->setFont(font);
}

void wAlerion::showBell() {
    chkBell->setTristate(bell_.Value() == AlarmBell::State::Grey);
    chkBell->setCheckState(checkStateOf(bell_.Value()));
    imgBell->setPixmap(bellPicture(style(), bell_.Silenced()));
    imgBell->setProperty("picture", bell_.Silenced() ? "BellOff" : "BellOn");
}
