#pragma once

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <thread>

#include "TavoWindow.h"

class QLabel;
class QProgressBar;
class QTimer;
class VigilMemClass;

// The modal window that runs a whole configuration transfer with the central unit and shows its
// progress. The caller sets mclsConf, nSlave and Action, then exec(); the window starts the
// transfer 10 ms after it shows (tmrStart), closes itself when the transfer ends, and the caller reads
// Result().
//
// The transfer runs on a worker thread; the image's transfer claims its link from start to end, so no
// other exchange with the unit can slip in. The window stays modal and keeps repainting meanwhile, and
// the user cannot close it. The image's progress events (Avanc, Phase), raised on the worker thread,
// are shown on the window's thread. A non-zero result shows text 10100 with the result in parentheses.
class wProgress : public QDialog, public TavoWindow {
public:
    explicit wProgress(QWidget* parent = nullptr);
    ~wProgress() override;  // waits for a running transfer

    void Nationality() override;

    VigilMemClass* mclsConf = nullptr;  // the image read into or written from, on its link
    int16_t nSlave = 0;                 // the unit number
    int Action = 0;                     // 0 read from the unit, 1 write to it, other: nothing

    int32_t Result() const { return result_; }
    bool Running() const { return running_; }

    // Progress events of mclsConf; they may be called from any thread.
    void Avanc(float percent);
    void Phase(const QString& name);

    QLabel* lblPrompt;
    QProgressBar* prgBar;
    QLabel* lblPhase;
    QTimer* tmrStart;

protected:
    // The transfer itself, on the worker thread: ReadFromVigil or SaveToVigil of mclsConf.
    virtual int32_t Transfer();

    void reject() override;  // nothing: the user cannot close the window, it closes itself

private:
    void tmrStart_Timer();
    void startTransfer();
    void transferEnded(int32_t result, long errorNumber);
    void showAvanc(float percent);
    void showPhase(const QString& name);
    void connectProgress(bool on);

    std::thread worker_;
    std::atomic<bool> running_{false};
    int32_t result_ = 0;
};
