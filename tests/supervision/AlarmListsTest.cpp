// The two live lists of the event monitor (rules A and B) and the bell.
#include <gtest/gtest.h>

#include "AlarmBell.h"
#include "AlarmLists.h"
#include "EventLineBuilder.h"
#include "EventTexts.h"
#include "EventTime.h"
#include "QStringPrinter.h"

namespace {

EventRecord event(int code, int module, int channel = 0, const char* when = "05/03/2008 14:30:15") {
    EventRecord r;
    r.EventCode = uint8_t(code);
    r.ModuleNum = uint8_t(module);
    r.VoieNum = uint8_t(channel);
    r.ModuleTypeCode = 2;
    r.EventTime = EventTime::Parse(when).value_or(0);
    return r;
}

// Applies the events as one pass each, the way the unit's buffer grows: every pass holds the events
// of the pass before and one more.
struct Lists {
    AlarmLists lists;
    EventLineBuilder lines{nullptr, NumberedTexts()};
    std::vector<EventRecord> buffer;

    bool pass(const std::vector<EventRecord>& records) {
        QStringList texts;
        for (const EventRecord& r : records) texts << lines.MakeEventToString(r);
        return lists.ApplyPass(records, texts);
    }
    bool store(const EventRecord& r) {
        buffer.push_back(r);
        return pass(buffer);
    }
    QStringList ack() const { return lists.Ack().Keys(); }
    QStringList nack() const { return lists.Nack().Keys(); }
};

TEST(AlarmLists, AChannelAlarmIsAcknowledgedThenEnds) {
    Lists l;
    EXPECT_TRUE(l.store(event(0xF2, 3, 12)));
    EXPECT_EQ(l.nack(), QStringList{"P0312"});
    EXPECT_TRUE(l.ack().isEmpty());

    EXPECT_FALSE(l.store(event(0xF1, 3, 12)));
    EXPECT_TRUE(l.nack().isEmpty());
    EXPECT_EQ(l.ack(), QStringList{"P0312"});

    EXPECT_FALSE(l.store(event(0xF0, 3, 12)));
    EXPECT_TRUE(l.nack().isEmpty());
    EXPECT_TRUE(l.ack().isEmpty());
}

TEST(AlarmLists, AModuleFaultAndItsEnd) {
    Lists l;
    // Rule A finds nothing to remove, rule B puts the fault in the acknowledged list.
    EXPECT_FALSE(l.store(event(0x00, 7)));
    EXPECT_EQ(l.ack(), QStringList{"C0007"});
    EXPECT_TRUE(l.nack().isEmpty());
    // Rule A removes it, rule B finds nothing left to remove.
    l.store(event(0x10, 7));
    EXPECT_TRUE(l.ack().isEmpty());
}

TEST(AlarmLists, RulesByNibble) {
    // One event on empty lists: where its key ends, and whether it is a new alarm.
    struct Case {
        int code;
        bool inAck, inNack, newAlarm;
    };
    const Case cases[] = {
        {0x00, true, false, false},  {0x01, true, false, false},  {0x02, true, true, true},
        {0x03, true, true, true},    {0x04, true, true, true},    {0x06, true, false, false},
        {0x0A, true, false, false},  {0x12, false, true, true},   {0x1F, false, false, false},
        {0x22, true, true, true},    {0x31, true, false, false},  {0x44, true, true, true},
        {0x60, false, false, false}, {0x65, true, false, false},  {0x73, false, true, true},
        {0x8D, false, false, false}, {0x92, false, true, true},   {0xA0, true, false, false},
        {0xB2, false, true, true},   {0xE1, true, false, false},  {0xF0, false, false, false},
        {0xF2, false, true, true},   {0xF3, false, true, true},   {0xF4, false, true, true},
        {0xF5, true, false, false},  {0xF9, true, false, false},  {0xFA, false, false, false},
        {0xFC, true, false, false},  {0xFF, false, false, false},
    };
    for (const Case& c : cases) {
        Lists l;
        const bool newAlarm = l.store(event(c.code, 5, c.code >= 0xF0 ? 2 : 0));
        SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << c.code);
        EXPECT_EQ(l.lists.Ack().Count(), c.inAck ? 1 : 0);
        EXPECT_EQ(l.lists.Nack().Count(), c.inNack ? 1 : 0);
        EXPECT_EQ(newAlarm, c.newAlarm);
    }
}

TEST(AlarmLists, RuleBUsesWhatWasNotedBeforeRuleA) {
    Lists l;
    l.store(event(0x00, 4));  // C0004 acknowledged
    // Class 1 ends class 0: rule A (low nibble 2) raises an alarm, rule B removes the key from the
    // acknowledged list, where it was before rule A.
    l.store(event(0x12, 4));
    EXPECT_EQ(l.nack(), QStringList{"C0004"});
    EXPECT_TRUE(l.ack().isEmpty());
}

TEST(AlarmLists, ReadingAnUnchangedBufferAgainChangesNothingAndRaisesNoAlarm) {
    Lists l;
    l.store(event(0xF2, 3, 12));
    l.store(event(0xF2, 3, 13));
    l.store(event(0xF1, 3, 12));
    l.store(event(0x00, 9));
    const QStringList ack = l.ack(), nack = l.nack();
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_FALSE(l.pass(l.buffer));
        EXPECT_EQ(l.ack(), ack);
        EXPECT_EQ(l.nack(), nack);
    }
    EXPECT_EQ(l.lists.Ack().Count(), 2);
    EXPECT_EQ(l.lists.Nack().Count(), 1);
}

TEST(AlarmLists, AnAlarmThatComesBackAfterItsEndIsNewAgain) {
    Lists l;
    l.store(event(0xF2, 3, 12));
    l.store(event(0xF0, 3, 12));
    EXPECT_TRUE(l.store(event(0xF2, 3, 12)));
}

TEST(AlarmLists, LinesCarryTheFieldsAndTheDateKey) {
    Lists l;
    l.store(event(0xF2, 3, 12, "31/03/2008 23:59:59"));
    const EventRow& row = l.lists.Nack().Row(0);
    EXPECT_EQ(row.key, "P0312");
    EXPECT_EQ(row.columns[0], EventTime::SortKey(*EventTime::Parse("31/03/2008 23:59:59")));
    EXPECT_EQ(row.columns[1], "31/03/2008 23:59:59");
    EXPECT_EQ(row.columns[2], "KT610");
    EXPECT_EQ(row.columns[3], "03");
    EXPECT_EQ(row.columns[4], "12");
    EXPECT_EQ(row.columns[5], "text 122");
    EXPECT_EQ(row.columns[6], "");
}

TEST(AlarmLists, TheAcknowledgedListKeepsAtMostAckMaxLinesDroppingTheOldest) {
    Lists l;
    l.lists.setAckMax(3);
    for (int module = 1; module <= 5; ++module) l.store(event(0x00, module));
    EXPECT_EQ(l.ack(), (QStringList{"C0003", "C0004", "C0005"}));
    // A sorted list drops the line that came first, wherever it stands.
    l.lists.Ack().SortBy(3, Qt::DescendingOrder);
    l.store(event(0x00, 6));
    EXPECT_EQ(l.ack(), (QStringList{"C0006", "C0005", "C0004"}));
    l.lists.setAckMax(0);  // no limit given: the default
    EXPECT_EQ(l.lists.AckMax(), 500);
}

TEST(AlarmBell, BlinksAndBeepsEveryOtherPollWhileAlarmsWait) {
    AlarmBell bell;
    EXPECT_EQ(bell.Value(), AlarmBell::State::Grey);
    std::vector<bool> beeps;
    for (int i = 0; i < 4; ++i) beeps.push_back(bell.Poll(true));
    EXPECT_EQ(beeps, (std::vector<bool>{true, false, true, false}));

    bell.setValue(AlarmBell::State::Ticked);
    EXPECT_FALSE(bell.Poll(true));
    EXPECT_TRUE(bell.CaptionBold());
    EXPECT_FALSE(bell.Poll(true));
    EXPECT_FALSE(bell.Poll(true));

    bell.NewAlarm();
    EXPECT_EQ(bell.Value(), AlarmBell::State::Unticked);
    EXPECT_FALSE(bell.Poll(true));  // the caption was bold: now plain
    EXPECT_TRUE(bell.Poll(true));

    EXPECT_FALSE(bell.Poll(false));
    EXPECT_FALSE(bell.CaptionBold());
    EXPECT_FALSE(bell.Poll(false));
    EXPECT_FALSE(bell.CaptionBold());
}

}  // namespace
