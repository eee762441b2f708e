#pragma once

#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

// Runs a window's exchanges with the unit off the window's thread: one worker thread, one job at a
// time in the order they were posted, and each job's result handed to its `done` on the thread of the
// UnitWorker (the window's) by a queued call, so the window keeps painting and answering while the
// unit is slow. A job holds the link only for its own exchanges (the link's lock and Claim serialise
// it with the other users of the link).
//
// Destroying the worker lets the job in progress finish (it waits for it), drops the jobs not started
// and every `done` not yet delivered. A window that must not wait on its thread closes only once
// Busy() is false.
class UnitWorker : public QObject {
public:
    explicit UnitWorker(QObject* parent = nullptr);
    ~UnitWorker() override;

    // Runs job() on the worker, then done(result) (done() for a job without result) on this object's
    // thread. A job that throws is reported as "UnitWorker.Run" and its `done` is not called.
    template <class Job, class Done>
    void Post(Job job, Done done);

    // True from a Post until its `done` has run: the window's timers skip their tick meanwhile.
    bool Busy() const { return pending_ > 0; }
    int Pending() const { return pending_; }

private:
    using Completion = std::function<void()>;
    using Task = std::function<Completion()>;

    void Enqueue(Task task);
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    bool stop_ = false;
    std::thread thread_;
    int pending_ = 0;  // touched on this object's thread only
};

template <class Job, class Done>
void UnitWorker::Post(Job job, Done done) {
    using Result = std::invoke_result_t<Job&>;
    Enqueue([job = std::move(job), done = std::move(done)]() mutable -> Completion {
        if constexpr (std::is_void_v<Result>) {
            job();
            return [done]() mutable { done(); };
        } else {
            Result result = job();
            return [done, result]() mutable { done(result); };
        }
    });
}
