/*
 * Drives the progress window for a reading of the unit's history: Transfer runs the reader and
 * turns each read/stored count into the bar and a "k of n" line. Cancel asks the reader to stop.
 */
#include "wHistoProgress.h"

#include "Global.h"

wHistoProgress::wHistoProgress(UnitHistoryReader& reader, QWidget* parent)
    : wProgress(parent), reader_(reader), counted_(GetText("1391")) {}

QString wHistoProgress::Prompt() const {
    return GetText("1390");
}

void wHistoProgress::Cancel() {
    reader_.RequestStop();
}

QString wHistoProgress::FailureText(int32_t) const {
    return QString();
}

int32_t wHistoProgress::Transfer(TransferOutcome& outcome) {
    read_ = reader_.Read([this](int read, int stored) {
        // With nothing stored the bar shows full instead of dividing by zero; 30 read of 120
        // stored gives 25.
        Avanc(stored == 0 ? 100.0f : 100.0f * float(read) / float(stored));
        Phase(counted_.arg(read).arg(stored));
    });
    outcome.completed = read_.Complete();
    return read_.result;
}
