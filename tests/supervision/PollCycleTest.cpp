// The poll cycle's decisions on a unit scripted word by word: when the buffer is read again.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "EventTexts.h"
#include "FakeVigilUnit.h"
#include "PollCycle.h"
#include "QStringPrinter.h"
#include "TavoComCtrl.h"

namespace {

// A unit whose status block and stored events the test sets.
class ScriptedUnit : public ::testing::Test {
protected:
    // Answers a read of two words at address 1 with the status and counter fields. Addresses 256
    // to 511 are the event buffer, where start - 256 is the index of the first event and not a
    // word offset, so a read at 276 begins with event 20. Any other read gets an empty answer,
    // which the tests below use as a failed read.
    ScriptedUnit() {
        unit.read = [this](uint16_t start, uint16_t count) -> std::vector<uint16_t> {
            if (start == 1 && count == 2)
                return {status, counter};
            if (start >= 256 && start < 512) {
                std::vector<uint16_t> words;
                for (size_t e = start - 256; words.size() < count; ++e)
                    for (uint16_t w : event(int(e))) words.push_back(w);
                // Whole events are appended until count is reached, then the tail of the last
                // event is cut off.
                words.resize(count);
                return words;
            }
            return {};
        };
    }
    // Events already received: nothing to log, nothing to confirm.
    static std::vector<uint16_t> event(int i) {
        // The high byte of the last word is the transfer flag, set to 1 here, so that no event
        // needs logging or confirming.
        return {0x0101, uint16_t(0xF200 | (1 + i % 24)), 2008, 0x0503, 0, 0x0100};
    }

    // Built on first use, so that a test body can set status and counter before the first Tick;
    // the history logger writes under the fixture's temporary directory.
    PollCycle& cycle() {
        if (!cycle_)
            cycle_ = std::make_unique<PollCycle>(unit.link(), 1, EventLineBuilder(nullptr, NumberedTexts()),
                                                 HistoryLogger(dir.path(), 1, "header"));
        return *cycle_;
    }
    // Counts only the reads at address 256 or above; writes and the status reads at address 1 are
    // left out.
    int bufferReads() const {
        int n = 0;
        for (const FakeVigilUnit::Exchange& e : unit.log) n += !e.write && e.start >= 256 ? 1 : 0;
        return n;
    }

    FakeVigilUnit unit;
    QTemporaryDir dir;
    // With bit 14 set, the low bits give the number of stored events, here 3; 0x4000 alone means
    // none are stored.
    uint16_t status = 0x4000 | 3;
    uint16_t counter = 0;

private:
    std::unique_ptr<PollCycle> cycle_;
};

// With no counter taken yet, a counter of 0 still triggers a read; the second tick, with the same
// counter and count, does not.
TEST_F(ScriptedUnit, TheFirstTickReadsTheBufferEvenWhenTheCounterReadsZero) {
    EXPECT_TRUE(cycle().Tick().bufferRead);
    EXPECT_EQ(cycle().LastCounter(), 0);
    EXPECT_FALSE(cycle().Tick().bufferRead);
}

TEST_F(ScriptedUnit, NoEventStoredMeansNoReadButTheCounterIsTaken) {
    status = 0x4000;
    counter = 17;
    const TickResult r = cycle().Tick();
    EXPECT_EQ(r.storedEvents, 0);
    EXPECT_FALSE(r.bufferRead);
    EXPECT_EQ(cycle().LastCounter(), 17);
    EXPECT_EQ(bufferReads(), 0);
}

TEST_F(ScriptedUnit, AChangeOfTheStoredCountAloneMakesARead) {
    cycle().Tick();
    status = 0x4000 | 4;  // the counter did not move (it may wrap around to the same value)
    const TickResult r = cycle().Tick();
    EXPECT_TRUE(r.bufferRead);
    EXPECT_EQ(r.records.size(), 4u);
}

// Acknowledge writes the three words {1, 0x0200, 0} at address 3 and forgets the counter (-1), so
// the next tick reads the buffer even though the counter is unchanged.
TEST_F(ScriptedUnit, AfterAnAcknowledgementTheBufferIsReadWhateverTheCounter) {
    cycle().Tick();
    ASSERT_EQ(cycle().Acknowledge(), 0);
    ASSERT_EQ(unit.writesAt(3).size(), 1u);
    EXPECT_EQ(unit.writesAt(3)[0].values, (std::vector<uint16_t>{0x0001, 0x0200, 0x0000}));
    EXPECT_EQ(cycle().LastCounter(), -1);
    EXPECT_TRUE(cycle().Tick().bufferRead) << "even with the counter still 0";
}

// 0x8003 has bit 15 set, so the status is taken as an abnormal reply, nothing is read and the
// counter is forgotten.
TEST_F(ScriptedUnit, AStatusWordWithBit15IsNoAnswer) {
    status = 0x8003;
    const TickResult r = cycle().Tick();
    EXPECT_EQ(r.statusResult, eCommErrAnormalReply);
    EXPECT_FALSE(r.bufferRead);
    EXPECT_EQ(cycle().LastCounter(), -1);
}

// 45 stored events give blocks at 256, 276 and 296. Block 276 fails twice and then succeeds; block
// 296 always fails, which is the third failure of the tick, so reading stops with 40 records and
// the counter is forgotten.
TEST_F(ScriptedUnit, TheThirdFailedBlockOfATickEndsItsReading) {
    status = 0x4000 | 45;
    int blockFailures = 0;
    // The fixture's answer is kept so that the wrapper can hand on every read it does not fail.
    const FakeVigilUnit::ReadAnswer healthy = unit.read;
    unit.read = [&](uint16_t start, uint16_t count) -> std::vector<uint16_t> {
        if (start == 256 + 20 && blockFailures < 2) {
            ++blockFailures;
            return {};
        }
        if (start == 256 + 40)
            return {};
        return healthy(start, count);
    };
    const TickResult r = cycle().Tick();
    // 256 once, 276 three times (two failures, then read), 296 once (the third failure of the tick).
    EXPECT_EQ(bufferReads(), 5);
    EXPECT_EQ(r.records.size(), 40u);
    EXPECT_FALSE(r.bufferComplete);
    EXPECT_EQ(cycle().LastCounter(), -1);
}

}  // namespace
