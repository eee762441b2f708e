/*
 * Runs posted jobs one at a time, oldest first, on a thread started by the constructor; mutex_
 * guards the queue and the running_ and quit_ flags that Busy and the destructor read.
 */
#include "PollWorker.h"

PollWorker::PollWorker() : thread_([this] { run(); }) {}

PollWorker::~PollWorker() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void PollWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

bool PollWorker::Busy() const {
    std::lock_guard lock(mutex_);
    return running_ || !jobs_.empty();
}

void PollWorker::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
        if (quit_)
            return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        // The lock is released while the job runs, so Post and Busy do not wait for it.
        lock.unlock();
        job();
        lock.lock();
        running_ = false;
    }
}
