#pragma once

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <memory>

#include "ConfigTransfer.h"
#include "TavoWindow.h"

class QLabel;
class QPushButton;
class QProgressBar;
class QTimer;
class UnitWorker;
class VigilMemClass;

// The modal window that runs a whole configuration transfer with the central unit and shows its
// progress. The caller sets mclsConf, nSlave and Action, then exec(); the window starts the
// transfer 10 ms after it shows (tmrStart), closes itself when the transfer ends, and the caller reads
// Result() and Completed().
//
// The transfer runs on a worker (UnitWorker.h): the opener's, when it hands its window's worker in
// Worker, so that the window's exchanges stay one after the other, else one of the dialog's own; the
// image's transfer claims its link from start to end, so no other exchange with the unit can slip in. The
// window stays modal and keeps repainting meanwhile; the user cannot close it. A read can be cancelled with
// cmdCancel: the link's Abort(), which the read honours between two attempts and between two objects (result
// 6, the unit's polling restored). A write cannot be cancelled (stopping it half way would leave the unit
// partly configured), so the button is hidden then. The image's progress events (Avanc, Phase), raised on the
// worker thread, are shown on the window's thread.
//
// Messages: a non-zero result shows text 10100 with the result in parentheses, and for a write that
// had begun changing the unit text 10112 (the unit is partly configured, run the write again). An image
// the write refuses (ImageCheck) is not sent at all: text 10113 names the field and its value.
class wProgress : public QDialog, public TavoWindow {
public:
    explicit wProgress(QWidget* parent = nullptr);
    ~wProgress() override;  // waits for a running transfer

    void Nationality() override;

    VigilMemClass* mclsConf = nullptr;  // the image read into or written from, on its link
    int16_t nSlave = 0;                 // the unit number
    int Action = 0;                     // 0 read from the unit, 1 write to it, other: nothing
    UnitWorker* Worker = nullptr;       // the worker to run on; none: the dialog's own

    int32_t Result() const { return result_; }
    // Whether the transfer did every step: false after a failure, a cancel, an error it reported, or
    // an image the write refused.
    bool Completed() const { return outcome_.completed; }
    bool Running() const { return running_; }

    // Progress events of mclsConf; they may be called from any thread.
    void Avanc(float percent);
    void Phase(const QString& name);

    QLabel* lblPrompt;
    QProgressBar* prgBar;
    QLabel* lblPhase;
    QPushButton* cmdCancel;  // reads only
    QTimer* tmrStart;

protected:
    // The transfer itself, on the worker thread: ReadFromVigil or SaveToVigil of mclsConf, which fill
    // in `outcome`.
    virtual int32_t Transfer(TransferOutcome& outcome);

    // What a dialog that runs another long exchange with the unit changes:
    //   Prompt        the text above the bar (10108 for a read, 10109 for a write, none otherwise);
    //   Cancellable   whether cmdCancel is offered (a read); Cancel what it does (the link's Abort);
    //   FailureText   the message shown when the transfer ends, none when empty.
    virtual QString Prompt() const;
    virtual bool Cancellable() const;
    virtual void Cancel();
    virtual QString FailureText(int32_t result) const;

    void reject() override;  // nothing: the user cannot close the window, it closes itself

private:
    void tmrStart_Timer();
    void cmdCancel_Click();
    bool refusedImage();
    void startTransfer();
    void transferEnded(int32_t result);
    void showAvanc(float percent);
    void showPhase(const QString& name);
    void connectProgress(bool on);

    std::unique_ptr<UnitWorker> ownWorker_;
    std::atomic<bool> running_{false};
    int32_t result_ = 0;
    TransferOutcome outcome_;
};
