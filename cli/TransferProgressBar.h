#pragma once

#include <QString>
#include <cstdio>

// A one-line progress bar on a terminal stream, redrawn in place:
//   [##########..........]  50%  Scribe records
// It draws only when the whole percent or the phase changes; finish() ends the line.
class TransferProgressBar {
public:
    explicit TransferProgressBar(FILE* stream, int width = 30) : stream_(stream), width_(width) {}

    void setPercent(float percent);
    void setPhase(const QString& phase);
    // Ends the line when something was drawn.
    void finish();

private:
    void draw();

    FILE* stream_;
    int width_;
    int percent_ = -1;
    QString phase_;
    bool drawn_ = false;
};
