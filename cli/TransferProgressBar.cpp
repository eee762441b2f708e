/*
 * setPercent and setPhase store their value and redraw only when it changes. draw rewrites the
 * whole line after a carriage return, and finish adds the newline only if something was drawn.
 */
#include "TransferProgressBar.h"

#include <algorithm>

void TransferProgressBar::setPercent(float percent) {
    // 49.9 gives 49, 120 gives 100 and -3 gives 0. percent_ starts at -1, so the first call draws
    // even at 0.
    const int whole = std::clamp(static_cast<int>(percent), 0, 100);
    if (whole == percent_)
        return;
    percent_ = whole;
    draw();
}

void TransferProgressBar::setPhase(const QString& phase) {
    if (phase == phase_)
        return;
    phase_ = phase;
    draw();
}

void TransferProgressBar::draw() {
    // When setPhase draws before any percent is set, the bar shows 0%.
    const int percent = std::max(percent_, 0);
    // With width 30, 50% gives 15 '#' and 15 '.'.
    const int filled = percent * width_ / 100;
    const QByteArray bar = QByteArray(filled, '#') + QByteArray(width_ - filled, '.');
    // \033[K clears what a longer phase text left on the line.
    std::fprintf(stream_, "\r[%s] %3d%%  %s\033[K", bar.constData(), percent,
                 phase_.toLocal8Bit().constData());
    std::fflush(stream_);
    drawn_ = true;
}

void TransferProgressBar::finish() {
    if (!drawn_)
        return;
    std::fputc('\n', stream_);
    std::fflush(stream_);
    drawn_ = false;
}
