#pragma once

#include <signal.h>

#include <chrono>

// SIGINT and SIGTERM as requests to stop, taken when the command is ready for them (between two
// ticks of the monitor) rather than at any moment. While an object lives, both signals are blocked in
// the calling thread and in every thread it starts afterwards (the simulated unit's), so one that
// arrives stays pending until Wait or Pending takes it. Make the object before any thread is started.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();  // the signal mask of before; a signal still pending is taken first
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Waits up to `time` for a stop signal: true when one came (now or while waiting).
    bool Wait(std::chrono::milliseconds time);
    // A stop signal came: true once it has.
    bool Pending() { return Wait(std::chrono::milliseconds(0)); }

private:
    sigset_t signals_;
    sigset_t previous_;
    bool stopped_ = false;
};
