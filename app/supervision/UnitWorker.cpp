/*
 * Runs posted tasks in order on a thread started by the first Enqueue. Each task returns a
 * completion that a queued call delivers on the object's thread, where pending_ is also lowered,
 * so Busy stays true until that delivery.
 */
#include "UnitWorker.h"

#include "ErrorHandling.h"

UnitWorker::UnitWorker(QObject* parent) : QObject(parent) {}

UnitWorker::~UnitWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        tasks_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void UnitWorker::Enqueue(Task task) {
    // Raised before queuing, on the posting thread, so Busy is true at once.
    ++pending_;
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        if (!thread_.joinable())
            thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void UnitWorker::Run() {
    for (;;) {
        Task task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
            if (stop_)
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        Completion completion;
        long errorNumber = 0;
        try {
            completion = task();
        } catch (const std::exception& e) {
            errorNumber = ErrorNumberOf(e);
        }
        QMetaObject::invokeMethod(
            this,
            [this, completion, errorNumber] {
                --pending_;
                if (errorNumber != 0)
                    ReportError("UnitWorker.Run", errorNumber);
                else if (completion)
                    completion();
            },
            Qt::QueuedConnection);
    }
}
