// The poll cycle against the simulated unit: what it reads, logs and confirms, tick after tick.
#include <gtest/gtest.h>

#include <QSet>
#include <atomic>

#include "EventTexts.h"
#include "MonitorOnSimulator.h"
#include "PollCycle.h"
#include "QStringPrinter.h"
#include "RunTimeError.h"

namespace {

// The header line of every history file; HistoryLines skips it.
const QString kHeader = "Date\tType\tModule\tVoie\tEvent\tScribe";

class PollCycleOnSimulator : public ::testing::Test {
protected:
    // The capacity sets how many events the simulated unit's buffer holds.
    explicit PollCycleOnSimulator(size_t capacity = 255) : unit(capacity) {}

    // Builds the cycle on the first call only, so the first call chooses the period and folder.
    // Later calls ignore their arguments. The cycle talks to unit 1, with no configuration and
    // numbered texts.
    PollCycle& cycle(int period = 1, const QString& folder = {}) {
        if (!cycle_)
            cycle_ = std::make_unique<PollCycle>(
                unit.link, 1, EventLineBuilder(nullptr, NumberedTexts()),
                HistoryLogger(folder.isEmpty() ? dir.path() : folder, period, kHeader));
        return *cycle_;
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    MonitorOnSimulator unit;
    QTemporaryDir dir;

private:
    std::unique_ptr<PollCycle> cycle_;
};

// Three stored events are read in one complete pass, logged, and confirmed with a 34 whose first
// parameter is 3.
TEST_F(PollCycleOnSimulator, NewEventsAreLoggedOnceAndConfirmed) {
    unit.addAlarms(3);
    TickResult first = cycle().Tick();
    ASSERT_EQ(first.statusResult, 0);
    EXPECT_EQ(first.storedEvents, 3);
    EXPECT_TRUE(first.bufferComplete);
    EXPECT_EQ(first.records.size(), 3u);
    EXPECT_EQ(first.logged.size(), 3);
    EXPECT_EQ(first.logged[0], "05/03/2008 14:30:15\tKT610\t01\t01\ttext 122");
    EXPECT_EQ(first.confirmResult, 0);
    EXPECT_EQ(first.confirmed, 3);
    EXPECT_EQ(unit.unreceived(), 0);

    // 34 changed the counter: the buffer is read again, nothing is new.
    const TickResult second = cycle().Tick();
    EXPECT_TRUE(second.bufferRead);
    EXPECT_TRUE(second.logged.isEmpty());
    EXPECT_EQ(second.confirmResult, -1);
    // Nothing changed since: only the status is read.
    unit.sim.ClearRequests();
    const TickResult third = cycle().Tick();
    EXPECT_FALSE(third.bufferRead);
    // With the counter unchanged, the status read is the only request of the tick.
    EXPECT_EQ(unit.sim.RequestCount(), 1u);

    unit.addAlarms(1, 3);
    const TickResult fourth = cycle().Tick();
    EXPECT_EQ(fourth.logged, QStringList{"05/03/2008 14:30:15\tKT610\t01\t04\ttext 122"});
    // The second 34 carries 4, which is the total of stored events confirmed, not the one new
    // event.
    EXPECT_EQ(unit.confirmations(), (std::vector<int>{3, 4}));
    EXPECT_EQ(HistoryLines(file("200803.his")).size(), 4);
    EXPECT_EQ(cycle().Unconfirmed(), 0u);
}

// Twenty events take 120 words. The read address moves on by 20 per block, so 45 events are read
// as blocks of 20, 20 and 5 at addresses 256, 276 and 296.
TEST_F(PollCycleOnSimulator, The45StoredEventsAreReadInBlocksOfTwenty) {
    unit.addAlarms(45);
    cycle().Tick();
    EXPECT_EQ(unit.bufferReads(), (std::vector<std::pair<int, int>>{{256, 120}, {276, 120}, {296, 30}}));
}

// 255 events are read as 12 full blocks plus 15 events, which makes 13 reads. The last read is at
// 256 + 240 with 15 × 6 = 90 words.
TEST_F(PollCycleOnSimulator, AllOf255StoredEventsAreLoggedAndConfirmed) {
    unit.addAlarms(255);
    const TickResult r = cycle().Tick();
    EXPECT_EQ(r.records.size(), 255u);
    EXPECT_EQ(unit.bufferReads().size(), 13u);
    EXPECT_EQ(unit.bufferReads().back(), (std::pair<int, int>{256 + 240, 90}));
    EXPECT_EQ(r.confirmed, 255);
    EXPECT_EQ(unit.unreceived(), 0);
    EXPECT_EQ(HistoryLines(file("200803.his")).size(), 255);
}

TEST_F(PollCycleOnSimulator, AfterAFailedBlock34ConfirmsOnlyTheEventsRead) {
    unit.addAlarms(45);
    // The read at 296 stays silent for three attempts, so its five events are lost for this tick.
    // The 40 events read are logged and confirmed. LastCounter returns to -1 so that the next tick
    // reads the buffer again.
    unit.sim.SetFault("silent,address=296,count=3");
    const TickResult first = cycle().Tick();
    EXPECT_FALSE(first.bufferComplete);
    EXPECT_EQ(first.records.size(), 40u);
    EXPECT_EQ(first.logged.size(), 40);
    EXPECT_EQ(first.confirmed, 40);
    EXPECT_EQ(unit.unreceived(), 5);
    EXPECT_EQ(cycle().LastCounter(), -1);

    // The next tick logs only the five missing events and confirms 45. The set size shows that
    // none of the lines was written twice.
    const TickResult second = cycle().Tick();
    EXPECT_TRUE(second.bufferComplete);
    EXPECT_EQ(second.logged.size(), 5);
    EXPECT_EQ(unit.confirmations(), (std::vector<int>{40, 45}));
    EXPECT_EQ(unit.unreceived(), 0);
    const QStringList lines = HistoryLines(file("200803.his"));
    EXPECT_EQ(lines.size(), 45);
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), 45);
}

TEST_F(PollCycleOnSimulator, ABlockThatFailsOnceIsReadAgain) {
    unit.addAlarms(45);
    // The block at 276 fails just once, so it is read again within the same tick: four reads
    // instead of three, and the pass is complete.
    unit.sim.SetFault("silent,address=276,count=1");
    const TickResult r = cycle().Tick();
    EXPECT_TRUE(r.bufferComplete);
    EXPECT_EQ(r.confirmed, 45);
    EXPECT_EQ(unit.bufferReads().size(), 4u);
}

// The history folder does not exist yet. The first tick reports PathNotFound and sends no 34. The
// second tick reads the buffer again and reports the same failure as not new. Once the folder
// exists, the lines are written and 2 is confirmed.
TEST_F(PollCycleOnSimulator, AHistoryWriteThatFailsConfirmsNothingAndIsToldOnce) {
    unit.addAlarms(2);
    const QString missing = dir.filePath("later");
    cycle(1, missing);
    const TickResult first = cycle().Tick();
    ASSERT_TRUE(first.logFailure);
    EXPECT_TRUE(first.logFailureIsNew);
    EXPECT_EQ(first.logFailure->number, ErrNo::PathNotFound);
    EXPECT_EQ(first.confirmResult, -1);
    EXPECT_TRUE(unit.confirmations().empty());

    const TickResult second = cycle().Tick();
    EXPECT_TRUE(second.bufferRead) << "the buffer is read again until the lines are written";
    ASSERT_TRUE(second.logFailure);
    EXPECT_FALSE(second.logFailureIsNew);

    ASSERT_TRUE(QDir(dir.path()).mkdir("later"));
    const TickResult third = cycle().Tick();
    EXPECT_FALSE(third.logFailure);
    EXPECT_EQ(third.logged.size(), 2);
    EXPECT_EQ(unit.confirmations(), (std::vector<int>{2}));
    EXPECT_EQ(HistoryLines(missing + "/200803.his").size(), 2);
}

TEST_F(PollCycleOnSimulator, EventsWrittenBeforeAFailureAreNotWrittenAgain) {
    // The March events go to 200803.his. A folder named 200804.his blocks April's file, so two
    // lines are written and two stay unconfirmed, and no 34 is sent. After the folder is removed,
    // only the two April lines are written and a single 34 confirms 4.
    unit.setClock("2008-03-31T23:59:59");
    unit.addAlarms(2);
    unit.setClock("2008-04-01T00:00:00");
    unit.addAlarms(2, 2);
    ASSERT_TRUE(QDir(dir.path()).mkdir("200804.his"));  // a folder where April's file goes
    const TickResult first = cycle().Tick();
    EXPECT_EQ(first.logged.size(), 2);
    ASSERT_TRUE(first.logFailure);
    EXPECT_EQ(first.logFailure->path, file("200804.his"));
    EXPECT_TRUE(unit.confirmations().empty());
    EXPECT_EQ(cycle().Unconfirmed(), 2u);

    ASSERT_TRUE(QDir(dir.path()).rmdir("200804.his"));
    const TickResult second = cycle().Tick();
    EXPECT_EQ(second.logged.size(), 2);
    EXPECT_EQ(unit.confirmations(), (std::vector<int>{4}));
    EXPECT_EQ(HistoryLines(file("200803.his")).size(), 2);
    EXPECT_EQ(HistoryLines(file("200804.his")).size(), 2);
}

TEST_F(PollCycleOnSimulator, AFullBufferThatRotatesWhileItIsReadConfirmsNothingNobodyRead) {
    // The hook fires only once, on the read of the second block, and adds an event to the full
    // buffer. The cycle postpones its confirmation. The next tick logs the one event it skipped
    // and confirms 255, so the history ends with 256 distinct lines.
    unit.addAlarms(255);
    // While the second block is read the unit stores one more event: the oldest leaves the buffer
    // and the later blocks are shifted by one.
    std::atomic<bool> stored{false};
    unit.sim.SetRequestHook([&](const SimRequest& r, VigilUnit& u) {
        if (r.function == 3 && r.address == 276 && !stored.exchange(true))
            u.AddEvent(11, 24, 0xF2, 2);
    });
    const TickResult first = cycle().Tick();
    EXPECT_TRUE(first.confirmPostponed);
    EXPECT_EQ(first.confirmResult, -1);
    EXPECT_TRUE(unit.confirmations().empty());
    unit.sim.SetRequestHook({});

    const TickResult second = cycle().Tick();
    EXPECT_EQ(second.logged.size(), 1) << "the event the shifted read skipped";
    EXPECT_EQ(unit.confirmations(), (std::vector<int>{255}));
    EXPECT_EQ(unit.unreceived(), 0);

    const QStringList lines = HistoryLines(file("200803.his"));
    EXPECT_EQ(lines.size(), 256);
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()).size(), 256) << "every event once";
}

TEST_F(PollCycleOnSimulator, A34ThatIsNotHeardIsSentAgainWithoutLoggingTwice) {
    unit.addAlarms(3);
    // The fault silences one request that the ticks below show to be the 34. The three events are
    // logged but stay unreceived. The next tick reads the buffer again, logs nothing new, and
    // sends the 34 again successfully.
    unit.sim.SetFault("silent,address=3,count=1");
    const TickResult first = cycle().Tick();
    EXPECT_EQ(first.logged.size(), 3);
    EXPECT_EQ(first.confirmResult, eCommErrTimeOut);
    EXPECT_EQ(unit.unreceived(), 3);
    EXPECT_EQ(cycle().Unconfirmed(), 3u);

    const TickResult second = cycle().Tick();
    EXPECT_TRUE(second.bufferRead);
    EXPECT_TRUE(second.logged.isEmpty());
    EXPECT_EQ(second.confirmResult, 0);
    EXPECT_EQ(unit.unreceived(), 0);
    EXPECT_EQ(cycle().Unconfirmed(), 0u);
    EXPECT_EQ(HistoryLines(file("200803.his")).size(), 3);
}

TEST_F(PollCycleOnSimulator, A34CarriedOutWhoseReplyIsLostIsNotSentAgain) {
    unit.addAlarms(3);
    // The unit carries out the 34 but its reply is cut short. The next tick finds nothing
    // unreceived, so it neither logs nor confirms anything.
    unit.sim.SetFault("truncate:3,address=3,count=1");
    const TickResult first = cycle().Tick();
    EXPECT_NE(first.confirmResult, 0);
    EXPECT_EQ(unit.unreceived(), 0) << "the unit carried it out";

    const TickResult second = cycle().Tick();
    EXPECT_TRUE(second.logged.isEmpty());
    EXPECT_EQ(second.confirmResult, -1);
    EXPECT_EQ(cycle().Unconfirmed(), 0u);
    EXPECT_EQ(HistoryLines(file("200803.his")).size(), 3);
}

TEST_F(PollCycleOnSimulator, AUnitThatGoesSilentIsReadAgainWhenItAnswers) {
    unit.addAlarms(1);
    cycle().Tick();
    // While the unit is silent, the status read times out, storedEvents is -1 and the buffer is
    // not read. Once the fault is cleared, the event stored in the meantime is logged.
    unit.sim.SetFault("silent");
    unit.addAlarms(1, 1);
    const TickResult silent = cycle().Tick();
    EXPECT_EQ(silent.statusResult, eCommErrTimeOut);
    EXPECT_EQ(silent.storedEvents, -1);
    EXPECT_FALSE(silent.bufferRead);

    unit.sim.ClearFaults();
    const TickResult back = cycle().Tick();
    EXPECT_EQ(back.statusResult, 0);
    EXPECT_EQ(back.logged.size(), 1);
    EXPECT_EQ(HistoryLines(file("200803.his")).size(), 2);
}

TEST_F(PollCycleOnSimulator, EventsAlreadyReceivedAreListedButNotLogged) {
    // The last argument stores the event as already received. It is listed among the records, but
    // it is not logged or confirmed, and no file is created.
    unit.sim.AddEvent(3, 12, 0xF2, 2, 1);
    const TickResult r = cycle().Tick();
    EXPECT_EQ(r.records.size(), 1u);
    EXPECT_TRUE(r.logged.isEmpty());
    EXPECT_EQ(r.confirmResult, -1);
    EXPECT_FALSE(QFile::exists(file("200803.his")));
}

TEST_F(PollCycleOnSimulator, AnEventWithNoValidDateGoesToTheFileOf1899) {
    // A date with no valid day is logged as 30/12/1899 00:00:00 and goes to 189912.his.
    unit.sim.AddRawEvent({0x0302, 0xF20C, 2008, 0x1F02, 0x0000, 0x0000});  // 31/02/2008
    const TickResult r = cycle(1).Tick();
    ASSERT_EQ(r.logged.size(), 1);
    EXPECT_EQ(r.logged[0], "30/12/1899 00:00:00\tKT610\t03\t12\ttext 122");
    EXPECT_EQ(HistoryLines(file("189912.his")).size(), 1);
}

TEST_F(PollCycleOnSimulator, DailyFilesSplitAtMidnightByTheEventsOwnTime) {
    unit.setClock("2008-12-31T23:59:59");
    unit.addAlarms(1);
    unit.setClock("2009-01-01T00:00:00");
    unit.addAlarms(1, 1);
    // A period of 0 gives daily files named by year, month and day. Each event goes to the file
    // for its own time, so the two events land on either side of midnight.
    cycle(0).Tick();
    EXPECT_EQ(HistoryLines(file("20081231.his")).size(), 1);
    EXPECT_EQ(HistoryLines(file("20090101.his")).size(), 1);
}

TEST_F(PollCycleOnSimulator, AnAcknowledgementSendsTheGlobalCommandAndTheBufferIsReadAgain) {
    unit.addAlarms(1);
    // Two ticks log and confirm the alarm and settle the counter. Acknowledge then sends the
    // single command {1, 0, 0, 2, 0, 0} and resets LastCounter, so the next tick reads the buffer
    // again.
    cycle().Tick();
    cycle().Tick();
    unit.sim.ClearCommands();
    unit.sim.ClearRequests();
    EXPECT_EQ(cycle().Acknowledge(), 0);
    ASSERT_EQ(unit.sim.Commands().size(), 1u);
    EXPECT_EQ(unit.sim.Commands()[0], (UnitCommand{1, 0, 0, 2, 0, 0}));
    EXPECT_EQ(cycle().LastCounter(), -1);
    // The unit stored the acknowledgement of the alarm (0xF1): read, logged, confirmed.
    const TickResult r = cycle().Tick();
    EXPECT_TRUE(r.bufferRead);
    EXPECT_EQ(r.logged.size(), 1);
    EXPECT_TRUE(r.logged[0].endsWith("text 121"));
}

TEST_F(PollCycleOnSimulator, AStoppedCycleDoesNothingMore) {
    unit.addAlarms(1);
    // A stop requested before any tick makes Tick and Acknowledge return eCommErrAbort without
    // sending a single request to the unit.
    cycle().RequestStop();
    const TickResult r = cycle().Tick();
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.statusResult, eCommErrAbort);
    EXPECT_EQ(cycle().Acknowledge(), eCommErrAbort);
    EXPECT_EQ(unit.sim.RequestCount(), 0u);
}

TEST_F(PollCycleOnSimulator, ASerialPortErrorIsAFailedTickToldOnce) {
    // With the port closed, the first tick fails with an error reported as new; the same error on
    // the next tick is not new.
    unit.link.setPortOpen(false);
    const TickResult first = cycle().Tick();
    EXPECT_NE(first.statusResult, 0);
    EXPECT_NE(first.errorNumber, 0);
    EXPECT_TRUE(first.errorIsNew);
    EXPECT_FALSE(cycle().Tick().errorIsNew);
}

}  // namespace
