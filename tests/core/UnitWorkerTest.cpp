// The windows' worker: jobs off the window's thread, in order, results back on it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "ReportRecorder.h"
#include "RunTimeError.h"
#include "UnitWorker.h"

namespace {

// Runs the event loop until `done` holds (at most 10 s).
template <class Predicate>
bool waitFor(Predicate done) {
    // Polls in 10 ms slices of event processing, so results queued back to this thread get
    // delivered; the sleep keeps the loop from spinning.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Checked once more, so a condition met right at the deadline still counts.
    return done();
}

TEST(UnitWorker, JobsRunInOrderOffThisThreadAndResultsComeBackOnIt) {
    UnitWorker worker;
    std::vector<int> ran;
    std::vector<int> delivered;
    std::vector<bool> onWorker;
    // ran and onWorker are written from the worker thread, hence the lock; delivered is only
    // touched in the done callbacks on this thread.
    std::mutex m;
    for (int i = 1; i <= 5; ++i)
        worker.Post(
            [&, i] {
                std::lock_guard lock(m);
                ran.push_back(i);
                // The application's thread is the one running this test, so true means the job ran
                // elsewhere.
                onWorker.push_back(QThread::currentThread() != QCoreApplication::instance()->thread());
                return i * 10;
            },
            [&](int result) {
                EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
                delivered.push_back(result);
            });
    // Right after posting, the worker is busy and Pending counts all five jobs.
    EXPECT_TRUE(worker.Busy());
    EXPECT_EQ(worker.Pending(), 5);
    ASSERT_TRUE(waitFor([&] { return !worker.Busy(); }));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5}));
    // Each done receives its own job's result, i times 10, in posting order.
    EXPECT_EQ(delivered, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(onWorker, std::vector<bool>(5, true));
}

TEST(UnitWorker, TheWindowThreadIsFreeWhileAJobRuns) {
    UnitWorker worker;
    std::atomic<bool> release{false};
    bool done = false;
    // The job spins until release is set from this thread; release is atomic because both threads
    // touch it.
    worker.Post(
        [&] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] { done = true; });
    // The thread that posted goes on at once; the job waits for it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(worker.Busy());
    EXPECT_FALSE(done);
    release = true;
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(worker.Busy());
}

TEST(UnitWorker, AJobThatThrowsIsReportedAndItsDoneSkipped) {
    ReportRecorder reports;
    UnitWorker worker;
    bool done = false;
    // The job throws instead of returning, so its done must never run.
    worker.Post([]() -> int { throw RunTimeError(8012, "TavoCom", "The device is not open"); },
                [&](int) { done = true; });
    ASSERT_TRUE(waitFor([&] { return !worker.Busy(); }));
    EXPECT_FALSE(done);
    ASSERT_EQ(reports.reports.size(), 1u);
    // The report is located at UnitWorker.Run and carries the thrown number.
    EXPECT_EQ(reports.reports[0].where, "UnitWorker.Run");
    EXPECT_EQ(reports.reports[0].number, 8012);
}

TEST(UnitWorker, DestroyingItWaitsForTheJobAndDropsTheRest) {
    std::atomic<int> ran{0};
    bool delivered = false;
    std::atomic<bool> started{false};
    {
        UnitWorker worker;
        // The first job sleeps 50 ms, so the worker is destroyed mid-job; the spin on started
        // makes sure the job is running by then.
        worker.Post(
            [&] {
                started = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ++ran;
            },
            [&] { delivered = true; });
        // This job is still queued when the scope ends, so it is the one dropped.
        worker.Post([&] { ++ran; }, [&] { delivered = true; });
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(ran, 1) << "the job in progress finished, the next was dropped";
    // Gives any queued result the chance to arrive before delivered is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered) << "no result reaches a worker that is gone";
}

}  // namespace
