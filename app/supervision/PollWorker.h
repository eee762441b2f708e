#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// One thread that runs jobs in the order they are posted: the exchanges of a window with the unit
// (a poll tick, an acknowledgement) run there, one after the other, while the window's thread stays
// free. A job hands its results back to the window itself (a queued call).
class PollWorker {
public:
    PollWorker();
    // Drops the jobs not started, waits for the one running, ends the thread.
    ~PollWorker();
    PollWorker(const PollWorker&) = delete;
    PollWorker& operator=(const PollWorker&) = delete;

    void Post(std::function<void()> job);
    // A job is queued or running.
    bool Busy() const;

private:
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;
    bool quit_ = false;
    std::thread thread_;
};
