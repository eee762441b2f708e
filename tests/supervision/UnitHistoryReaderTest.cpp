// The reading of the unit's own history, on a unit scripted word by word: the blocks it reads, the
// lines it makes, and where it stops.
#include <gtest/gtest.h>

#include "EventTexts.h"
#include "EventTime.h"
#include "FakeVigilUnit.h"
#include "QStringPrinter.h"
#include "TavoComCtrl.h"
#include "UnitHistoryReader.h"
#include "VigilMemClass.h"

namespace {

using Columns = EventRow::Columns;
using W = std::vector<uint16_t>;

// The six words of stored event i: channel alarms on module 1 + i / 24, channel 1 + i % 24, dated
// 05/03/2008 14:30:<i % 60>, half of them already received by the PC (transfer flag 1).
std::vector<uint16_t> storedEvent(int i) {
    // Word 0 holds the module in its high byte and type 2 in its low byte. Word 3 is day << 8 |
    // month, word 4 is minutes << 8 | hour, and word 5 is flag << 8 | seconds.
    return {uint16_t((1 + i / 24) << 8 | 2), uint16_t(0xF2 << 8 | (1 + i % 24)), 2008, uint16_t(5 << 8 | 3),
            uint16_t(30 << 8 | 14),          uint16_t((i % 2) << 8 | (i % 60))};
}

class ScriptedHistory : public ::testing::Test {
protected:
    ScriptedHistory() {
        // Works like a status-and-buffer unit, except that the block at silentAt gets an empty
        // answer. Events past the stored count are answered with six zero words.
        unit.read = [this](uint16_t start, uint16_t count) -> std::vector<uint16_t> {
            if (start == 1 && count == 2)
                return {uint16_t(0x4000 | stored), 7};
            if (start >= 256 && start < 512) {
                if (start == silentAt)
                    return {};
                std::vector<uint16_t> words;
                for (int e = start - 256; int(words.size()) < count; ++e)
                    for (uint16_t w :
                         e < int(events.size()) ? events[size_t(e)] : std::vector<uint16_t>(6, 0))
                        words.push_back(w);
                words.resize(count);
                return words;
            }
            return {};
        };
    }
    // Sets the stored count in the status word and fills the buffer to match.
    void store(int count) {
        stored = uint16_t(count);
        events.clear();
        for (int i = 0; i < count; ++i) events.push_back(storedEvent(i));
    }
    UnitHistoryRead read(const VigilMemClass* conf = nullptr,
                         const UnitHistoryReader::Progress& progress = {}) {
        // Each call makes a new reader on the same fake link, so unit.log gathers the exchanges of
        // every read.
        UnitHistoryReader reader(unit.link(), 1, conf, NumberedTexts());
        return reader.Read(progress);
    }
    std::vector<std::pair<int, int>> bufferReads() const {
        std::vector<std::pair<int, int>> reads;
        for (const FakeVigilUnit::Exchange& e : unit.log)
            if (!e.write && e.start >= 256)
                reads.emplace_back(e.start, e.count);
        return reads;
    }
    // Line of six words as the reader makes it, without a configuration.
    static Columns line(const std::vector<uint16_t>& words) {
        const EventLineBuilder builder(nullptr, NumberedTexts());
        EventWords w{};
        std::copy(words.begin(), words.end(), w.begin());
        return UnitHistoryReader::LineOf(w, builder);
    }

    FakeVigilUnit unit;
    uint16_t stored = 0;
    std::vector<std::vector<uint16_t>> events;
    int silentAt = -1;
};

// Blocks hold 20 events of 6 words, which makes 120 words, and the last block is shorter. With 45
// events the blocks are 20, 20 and 5, so the last one is 30 words at 296. With 255 events there
// are 12 full blocks and 15 events, which is 90 words at 496. With 0 events no buffer is read.
TEST_F(ScriptedHistory, ReadsTheStoredEventsInBlocksOfTwentyAndTellsTheUnitNothing) {
    struct Case {
        int stored;
        std::vector<std::pair<int, int>> reads;
    };
    const Case cases[] = {
        {0, {}},
        {1, {{256, 6}}},
        {20, {{256, 120}}},
        {45, {{256, 120}, {276, 120}, {296, 30}}},
        {255,
         {{256, 120},
          {276, 120},
          {296, 120},
          {316, 120},
          {336, 120},
          {356, 120},
          {376, 120},
          {396, 120},
          {416, 120},
          {436, 120},
          {456, 120},
          {476, 120},
          {496, 90}}},
    };
    for (const Case& c : cases) {
        unit.log.clear();
        store(c.stored);
        const UnitHistoryRead r = read();
        EXPECT_TRUE(r.Complete()) << c.stored;
        EXPECT_EQ(r.stored, c.stored);
        EXPECT_EQ(r.Read(), c.stored);
        EXPECT_EQ(bufferReads(), c.reads) << c.stored;
        // Only reads: no events-received command (34), no write of any kind.
        for (const FakeVigilUnit::Exchange& e : unit.log) EXPECT_FALSE(e.write) << c.stored;
        if (c.stored > 0) {
            // The last line's channel is 1 + (stored - 1) % 24 with two digits, so for 45 events
            // it is "21".
            EXPECT_EQ(r.lines.back()[EventColumns::Channel],
                      QString("%1").arg(1 + (c.stored - 1) % 24, 2, 10, QChar('0')));
        }
    }
}

// The columns run: sort key, date, type, module, channel, text, scribe. An impossible day (0, or
// 31 of February) is still shown as stored but gives no sort key. The low byte of word 0 selects
// the type shown: 2 gives KT610, 1 gives KT410 and 0 gives "-----". A zero module or channel
// leaves its column empty.
TEST_F(ScriptedHistory, TheLineOfAnEventShowsItsWordsAsStored) {
    struct Case {
        const char* what;
        W words;
        Columns expected;
    };
    const Case cases[] = {
        {"a channel alarm", W{0x0302, 0xF20C, 2008, 0x0503, 0x1E0E, 0x000F},
         Columns{"003413889015", "05/03/2008 14:30:15", "KT610", "03", "12", "text 122", ""}},
        {"day 0: shown as stored, no sort key", W{0x0302, 0xF20C, 2008, 0x0003, 0x1E0E, 0x000F},
         Columns{"", "00/03/2008 14:30:15", "KT610", "03", "12", "text 122", ""}},
        {"day 31 of February", W{0x0302, 0xF20C, 2008, 0x1F02, 0x0000, 0x0000},
         Columns{"", "31/02/2008 00:00:00", "KT610", "03", "12", "text 122", ""}},
        {"all zero: no module, no channel", W{0, 0, 0, 0, 0, 0},
         Columns{"", "00/00/0000 00:00:00", "-----", "", "", "text 100", ""}},
        {"a module event of class 3", W{0x0701, 0x3000, 2009, 0x1F0C, 0x3B17, 0x013B},
         Columns{EventTime::SortKeyOfText("31/12/2009 23:59:59"), "31/12/2009 23:59:59", "KT410", "07", "",
                 "text 103", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(line(c.words), c.expected) << c.what;
}

// Setting or clearing the high byte of word 5 must give the same line.
TEST_F(ScriptedHistory, TheTransferFlagChangesNothing) {
    W received = storedEvent(0);
    W fresh = received;
    received[5] |= 0x0100;
    fresh[5] &= 0x00FF;
    EXPECT_EQ(line(received), line(fresh));
}

// In the configuration the library text at index 0 is "Hall". The special texts are looked up by
// number, and text 3 is never set, so it is empty. The special text "\xe9" is given as a Latin-1
// byte and is expected back as the Unicode é.
TEST_F(ScriptedHistory, TheScribeColumnJoinsTheLibraryTextOnlyWhenThereIsOne) {
    VigilMemClass conf;
    conf.setTexteStandard(0, "Hall");
    // Module 1: channel 1 library text and special text, channel 2 special text alone, channel 3
    // library text and an empty special text, channel 4 no special text.
    conf.setScribStdText(0, 0, 1);
    conf.setScribSpeText(0, 0, 1);
    conf.setScribTexte(1,
                       "Porte d'entr\xe9"
                       "e");
    conf.setScribSpeText(0, 1, 2);
    conf.setScribTexte(2, "Window");
    conf.setScribStdText(0, 2, 1);
    conf.setScribSpeText(0, 2, 3);
    conf.setScribStdText(0, 3, 1);
    store(4);
    const UnitHistoryRead r = read(&conf);
    ASSERT_EQ(r.Read(), 4);
    // Library text and special text are joined with " - ".
    EXPECT_EQ(r.lines[0][EventColumns::Scribe], QString::fromUtf8("Hall - Porte d'entrée"));
    EXPECT_EQ(r.lines[1][EventColumns::Scribe], "Window");
    // A library text with an empty special text still keeps the separator.
    EXPECT_EQ(r.lines[2][EventColumns::Scribe], "Hall - ");
    // Channel 4 has a library text but no special text, and its scribe column stays empty.
    EXPECT_EQ(r.lines[3][EventColumns::Scribe], "");
}

// Block 276 gets no answer. Reading stops there with a timeout and keeps the 20 lines of block
// 256, while the status read counts as a success. Progress is reported with 0 done and then with
// 20 done; nothing is reported for the failed block.
TEST_F(ScriptedHistory, ABlockThatFailsEndsTheReadingAndKeepsTheLinesBeforeIt) {
    store(45);
    silentAt = 276;
    std::vector<std::pair<int, int>> progress;
    const UnitHistoryRead r = read(nullptr, [&](int done, int all) { progress.emplace_back(done, all); });
    EXPECT_FALSE(r.Complete());
    EXPECT_FALSE(r.statusFailed);
    EXPECT_EQ(r.result, eCommErrTimeOut);
    EXPECT_EQ(r.stored, 45);
    EXPECT_EQ(r.Read(), 20);
    EXPECT_EQ(bufferReads(), (std::vector<std::pair<int, int>>{{256, 120}, {276, 120}}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 45}, {20, 45}}));
}

TEST_F(ScriptedHistory, AStatusThatFailsReadsNothingElse) {
    store(45);
    // With no answer function at all, the status read itself fails with a timeout and no block is
    // asked for.
    unit.read = {};
    const UnitHistoryRead r = read();
    EXPECT_TRUE(r.statusFailed);
    EXPECT_EQ(r.result, eCommErrTimeOut);
    EXPECT_EQ(r.Read(), 0);
    EXPECT_TRUE(bufferReads().empty());
}

TEST_F(ScriptedHistory, AStopEndsTheReadingAfterTheBlockInProgress) {
    store(45);
    UnitHistoryReader reader(unit.link(), 1, nullptr, NumberedTexts());
    // The stop is requested from the progress call made after the first block, so the second block
    // is never read and the result is an abort.
    const UnitHistoryRead r = reader.Read([&](int done, int) {
        if (done == 20)
            reader.RequestStop();
    });
    EXPECT_EQ(r.result, eCommErrAbort);
    EXPECT_EQ(r.Read(), 20);
    EXPECT_FALSE(r.Complete());
    EXPECT_EQ(bufferReads().size(), 1u);
}

}  // namespace
