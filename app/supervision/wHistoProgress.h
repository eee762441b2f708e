#pragma once

#include "UnitHistoryReader.h"
#include "wProgress.h"

// The progress window of a reading of the unit's history (wProgress.h): the read runs on the worker
// the opener hands in, the bar follows the blocks read ("k of n events" under it), and cmdCancel stops
// the read after the exchange in progress. The window says nothing itself when the read ends: the
// history viewer tells what was read (Outcome()).
class wHistoProgress : public wProgress {
public:
    wHistoProgress(UnitHistoryReader& reader, QWidget* parent = nullptr);

    // What the read gave; valid once exec() has returned.
    const UnitHistoryRead& Outcome() const { return read_; }

protected:
    int32_t Transfer(TransferOutcome& outcome) override;
    QString Prompt() const override;
    bool Cancellable() const override { return true; }
    void Cancel() override;
    QString FailureText(int32_t result) const override;

private:
    UnitHistoryReader& reader_;
    const QString counted_;  // "%1 of %2 events", looked up on the window's thread
    UnitHistoryRead read_;
};
