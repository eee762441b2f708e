/*
 * Runs one configuration transfer inside a modal dialog. The constructor builds the controls and
 * arms a single-shot timer; when it fires, the handler sets the prompt, stops a write whose image
 * is refused, and posts Transfer to a worker. While the transfer runs, mclsConf's progress
 * handlers point at Avanc and Phase, which forward to the dialog's thread when called from another
 * thread. When the worker reports back, transferEnded unhooks the handlers, stores the result,
 * shows any failure text and closes the dialog. Callers learn the outcome from Result() and
 * Completed(), not from exec()'s code.
 */
#include "wProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "Divers.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "ImageCheck.h"
#include "Nationality.h"
#include "TavoComCtrl.h"
#include "UnitWorker.h"
#include "UserMessage.h"
#include "VigilMemClass.h"
#include "WindowControls.h"

wProgress::wProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("wProgress");
    setModal(true);

    lblPrompt = NewControl<QLabel>(this, "lblPrompt");
    SetBold(lblPrompt);
    prgBar = NewControl<QProgressBar>(this, "prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    lblPhase = NewControl<QLabel>(this, "lblPhase");
    cmdCancel = NewControl<QPushButton>(this, "cmdCancel", 12);
    cmdCancel->setAutoDefault(false);
    // Hidden until tmrStart_Timer knows from Action whether the transfer can be cancelled.
    cmdCancel->hide();
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(prgBar);
    layout->addWidget(lblPhase);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    setMinimumWidth(400);

    tmrStart = NewControl<QTimer>(this, "tmrStart");
    tmrStart->setInterval(10);
    tmrStart->setSingleShot(true);
    connect(tmrStart, &QTimer::timeout, this, [this] { tmrStart_Timer(); });

    Nationality();
    // Both labels start empty; the prompt is filled in only when the timer fires.
    lblPrompt->clear();
    lblPhase->clear();
    // The timeout is handled only once the event loop runs, that is after the caller has set
    // mclsConf, nSlave and Action and called exec(). Read here in the constructor, they would
    // still hold their defaults.
    tmrStart->start();
}

wProgress::~wProgress() {
    ownWorker_.reset();  // waits for a transfer still running on it
    // running_ is still true only if transferEnded never ran, so handlers that would call into
    // this dialog are cleared before it goes away.
    if (running_)
        connectProgress(false);
}

void wProgress::Nationality() {
    ApplyNationality(this, false);
}

void wProgress::tmrStart_Timer() {
    TrappedCall("wProgress.tmrStart_Timer", [&] {
        tmrStart->stop();
        lblPrompt->setText(Prompt());
        if (refusedImage()) {
            // A refused image is never posted to the worker, so result_ stays 0 and outcome_ is
            // left as constructed.
            done(Accepted);
            return;
        }
        cmdCancel->setVisible(Cancellable());
        startTransfer();
    });
}

// Before a write: an image with a value the unit must not be sent goes nowhere, and the user learns
// which field it is.
bool wProgress::refusedImage() {
    // Only writes are checked, and only when there is an image to check.
    if (Action != 1 || !mclsConf)
        return false;
    const std::optional<ImageFault> fault = ImageCheck::FirstFault(*mclsConf);
    if (!fault)
        return false;
    ShowMessage(this, GetText("10113") + "\n" + fault->Text(), QMessageBox::Warning);
    return true;
}

QString wProgress::Prompt() const {
    if (Action == 0)
        return GetText("10108");
    if (Action == 1)
        return GetText("10109");
    return QString();
}

bool wProgress::Cancellable() const {
    return Action == 0;
}

void wProgress::Cancel() {
    // With no image or no link, the click only disables the button.
    if (mclsConf && mclsConf->Link())
        mclsConf->Link()->Abort();
}

void wProgress::cmdCancel_Click() {
    TrappedCall("wProgress.cmdCancel_Click", [&] {
        // Disabled at once so the click cannot be repeated while the read winds down.
        cmdCancel->setEnabled(false);
        Cancel();
    });
}

// An error raised by the transfer is reported by the worker under the dialog's name; the transfer
// then ends without a result of its own (and did not complete).
void wProgress::startTransfer() {
    // The handlers are hooked before the work is posted, so the transfer's first progress event
    // already reaches the dialog.
    running_ = true;
    connectProgress(true);
    UnitWorker* worker = Worker;
    if (!worker) {
        ownWorker_ = std::make_unique<UnitWorker>();
        worker = ownWorker_.get();
    }
    // Both completion callbacks go through transferEnded, so the handlers are unhooked and the
    // dialog closes either way; the no-result path ends as result 0.
    worker->Post(
        "wProgress.tmrStart_Timer", [this] { return Transfer(outcome_); },
        [this](int32_t result) { transferEnded(result); }, [this] { transferEnded(0); });
}

int32_t wProgress::Transfer(TransferOutcome& outcome) {
    // No image, or an Action other than 0 or 1, returns 0 without touching outcome.
    if (!mclsConf || (Action != 0 && Action != 1))
        return 0;
    return Action == 0 ? mclsConf->ReadFromVigil(nSlave, &outcome) : mclsConf->SaveToVigil(nSlave, &outcome);
}

// For example, result 5 with a partly written unit gives two lines: text 10100 followed by " (5)",
// then text 10112. Result 0 with nothing partly written gives an empty text, and no message is
// shown.
QString wProgress::FailureText(int32_t result) const {
    QStringList lines;
    if (result != 0)
        lines << QString("%1 (%2)").arg(GetText("10100")).arg(result);
    if (outcome_.unitPartlyWritten)
        lines << GetText("10112");
    return lines.join('\n');
}

void wProgress::transferEnded(int32_t result) {
    connectProgress(false);
    running_ = false;
    result_ = result;
    cmdCancel->hide();
    if (result != 0)
        lblPrompt->setText(GetText("10109"));
    if (const QString text = FailureText(result); !text.isEmpty())
        ShowMessage(this, text, QMessageBox::NoIcon);
    // The dialog closes with Accepted even after a failure or a cancel; the outcome is carried by
    // result_ and outcome_.
    done(Accepted);
}

void wProgress::connectProgress(bool on) {
    if (!mclsConf)
        return;
    if (on) {
        mclsConf->setAvancHandler([this](float percent) { Avanc(percent); });
        mclsConf->setPhaseHandler([this](const QString& name) { Phase(name); });
    } else {
        mclsConf->setAvancHandler(nullptr);
        mclsConf->setPhaseHandler(nullptr);
    }
}

void wProgress::Avanc(float percent) {
    // Progress events come from the worker thread, and widgets are touched only on the dialog's
    // thread. Calls from any other thread are queued onto its event loop.
    if (QThread::currentThread() == thread())
        showAvanc(percent);
    else
        QMetaObject::invokeMethod(
            this, [this, percent] { showAvanc(percent); }, Qt::QueuedConnection);
}

// Same hand-off as Avanc. The name is captured by value, so the queued call keeps its own copy
// after the caller's string is gone.
void wProgress::Phase(const QString& name) {
    if (QThread::currentThread() == thread())
        showPhase(name);
    else
        QMetaObject::invokeMethod(
            this, [this, name] { showPhase(name); }, Qt::QueuedConnection);
}

void wProgress::showAvanc(float percent) {
    // int() drops the fraction of the double that Mini returns for the percentage and the bar's
    // maximum of 100.
    TrappedCall("wProgress.mclsConf_Avanc",
                [&] { prgBar->setValue(int(DiversInstance().Mini(percent, prgBar->maximum()).toDouble())); });
}

void wProgress::showPhase(const QString& name) {
    lblPhase->setText(name);
    // repaint() draws the new phase name at once instead of waiting for a later paint event.
    lblPhase->repaint();
}

// Escape and the close box do nothing. The dialog ends only through done(), after a refused image
// or in transferEnded.
void wProgress::reject() {}
