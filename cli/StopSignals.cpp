#include "StopSignals.h"

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

StopSignals::StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
}

StopSignals::~StopSignals() {
    // A signal that came after the last look is the run's: it must not reach the default action.
    Pending();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

bool StopSignals::Wait(std::chrono::milliseconds time) {
    using Clock = std::chrono::steady_clock;
    if (stopped_)
        return true;
    const Clock::time_point deadline = Clock::now() + std::max(time, time.zero());
    for (;;) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::max(deadline - Clock::now(), Clock::duration::zero()))
                            .count();
        const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        const int signal = sigtimedwait(&signals_, nullptr, &timeout);
        if (signal == SIGINT || signal == SIGTERM) {
            stopped_ = true;
            return true;
        }
        if (signal < 0 && errno == EINTR)
            continue;  // another signal, handled elsewhere: wait for the rest of the time
        return false;
    }
}
