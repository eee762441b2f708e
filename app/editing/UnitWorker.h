#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <thread>

#include "ErrorHandling.h"

// Runs a window's exchanges with the unit on a thread of their own, one at a time, so that the window
// stays painted while the unit takes its time (a command waited for lasts 300 ms at least, a unit that
// does not answer seconds). The outcome comes back on the window's thread through a queued call; a
// window that is gone by then gets nothing.
//
// Declare the worker after everything its work uses: its destructor waits for a running exchange.
class UnitWorker {
public:
    explicit UnitWorker(QObject* window) : window_(window) {}
    ~UnitWorker() { Join(); }
    UnitWorker(const UnitWorker&) = delete;
    UnitWorker& operator=(const UnitWorker&) = delete;

    // Runs `work` on the worker thread, then `done` with its result on the window's thread. An error
    // raised by `work` is reported there under `where`, and `failed` runs instead of `done`.
    template <class R>
    void Run(const QString& where, std::function<R()> work, std::function<void(R)> done,
             std::function<void()> failed = {}) {
        Join();
        thread_ = std::thread([this, where, work = std::move(work), done = std::move(done),
                               failed = std::move(failed)] {
            std::optional<R> result;
            long error = 0;
            try {
                result = work();
            } catch (const std::exception& e) {
                error = ErrorNumberOf(e);
            }
            QMetaObject::invokeMethod(
                window_,
                [this, where, result, error, done, failed] {
                    Join();
                    if (error != 0) {
                        ReportError(where, error);
                        if (failed)
                            failed();
                        return;
                    }
                    done(*result);
                },
                Qt::QueuedConnection);
        });
    }

private:
    void Join() {
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
            thread_.join();
    }

    QObject* window_;
    std::thread thread_;
};
