// Decoding the unit's event words, event times, keys and text numbers.
#include <gtest/gtest.h>

#include "EventRecord.h"
#include "EventTime.h"
#include "QStringPrinter.h"

namespace {

// Six buffer words from the fields of an event.
EventWords words(int module, int type, int code, int channel, int year, int month, int day, int hour,
                 int minute, int second, int flag = 0) {
    // Packs two values into one word, high byte first; each is cut to eight bits, so pair(3, 2) is
    // 0x0302.
    auto pair = [](int high, int low) { return uint16_t((high & 0xFF) << 8 | (low & 0xFF)); };
    // These are the words in the order DecodeEvent reads them: module and type, code and channel,
    // the year as a whole word, day and month, minute and hour, flag and second.
    return {pair(module, type), pair(code, channel), uint16_t(year),
            pair(day, month),   pair(minute, hour),  pair(flag, second)};
}

TEST(DecodeEvent, TakesEveryFieldFromItsByte) {
    const EventRecord r = DecodeEvent(words(3, 2, 0xF2, 12, 2008, 3, 5, 14, 30, 15, 1));
    EXPECT_EQ(r.ModuleNum, 3);
    EXPECT_EQ(r.ModuleTypeCode, 2);
    EXPECT_EQ(r.EventCode, 0xF2);
    EXPECT_EQ(r.VoieNum, 12);
    EXPECT_EQ(r.TransferFlag, 1);
    EXPECT_EQ(EventTime::Format(r.EventTime), "05/03/2008 14:30:15");
}

TEST(DecodeEvent, ADateThatIsNoDateLeavesTheTimeAtZero) {
    struct Case {
        int year, month, day, hour, minute, second;
        bool valid;
    };
    // Any of these gives time 0: a year outside 100 to 9999, a day past the end of its month (29
    // February counts only in a leap year), or an hour, minute or second past 23, 59 or 59.
    const Case cases[] = {
        {2008, 2, 29, 0, 0, 0, true},   {2007, 2, 29, 0, 0, 0, false},  {2008, 2, 31, 10, 0, 0, false},
        {2008, 13, 1, 0, 0, 0, false},  {2008, 0, 1, 0, 0, 0, false},   {2008, 1, 0, 0, 0, 0, false},
        {2008, 1, 1, 24, 0, 0, false},  {2008, 1, 1, 23, 60, 0, false}, {2008, 1, 1, 23, 59, 60, false},
        {2008, 1, 1, 23, 59, 59, true}, {99, 1, 1, 0, 0, 0, false},     {100, 1, 1, 0, 0, 0, true},
        {9999, 12, 31, 0, 0, 0, true},  {10000, 1, 1, 0, 0, 0, false},  {0xFFFF, 1, 1, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        const EventRecord r =
            DecodeEvent(words(1, 1, 0, 0, c.year, c.month, c.day, c.hour, c.minute, c.second));
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":"
                                        << c.minute << ":" << c.second);
        EXPECT_EQ(r.EventTime != 0, c.valid);
        if (!c.valid) {
            EXPECT_EQ(EventTime::Format(r.EventTime), "30/12/1899 00:00:00");
        }
    }
}

// The time is kept as written, without a time zone, so a wall-clock time that a zone skips still
// formats back unchanged.
TEST(DecodeEvent, ATimeInTheNightTheClocksGoForwardIsATime) {
    // 30/03/2008 02:30 does not exist in Paris; the unit's clock may still show it.
    const EventRecord r = DecodeEvent(words(1, 1, 0, 0, 2008, 3, 30, 2, 30, 0));
    EXPECT_EQ(EventTime::Format(r.EventTime), "30/03/2008 02:30:00");
}

TEST(SplitEventWords, CutsABlockIntoEventsOfSixSignedWords) {
    // Thirteen words make two events, and the thirteenth, 99, is dropped. Negative words are taken
    // as their 16-bit pattern: -3582 + 65536 = 61954 = 0xF202, and -32753 + 65536 = 0x800F.
    const std::vector<int32_t> block = {
        0x0302, -3582 /* 0xF202 */, 2008, 0x0503, 0x1E0E, -32768 + 15, 1, 2, 3, 4, 5, 6, 99};
    const std::vector<EventWords> events = SplitEventWords(block);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0][1], 0xF202);
    EXPECT_EQ(events[0][5], 0x800F);
    EXPECT_EQ(events[1][5], 6);
}

TEST(EventKey, ChannelAndModuleEventsAsTheListsKeyThem) {
    struct Case {
        int code, module, channel;
        const char* key;
    };
    // Codes from 0xF0 up are channel events, keyed P followed by the two-digit module and channel.
    // Lower codes are module events: C, then two digits that a class of codes shares (0x00 and
    // 0x10 both give 00, 0x90 and 0xA0 both give 10), then the module. The channel is left out of
    // these keys.
    const Case cases[] = {
        {0xF2, 3, 12, "P0312"}, {0xF0, 64, 24, "P6424"}, {0xFF, 1, 0, "P0100"}, {0x00, 7, 5, "C0007"},
        {0x10, 7, 5, "C0007"},  {0x20, 7, 0, "C0207"},   {0x30, 7, 0, "C0207"}, {0x40, 7, 0, "C0407"},
        {0x50, 7, 0, "C0407"},  {0x60, 7, 0, "C0607"},   {0x70, 7, 0, "C0707"}, {0x80, 7, 0, "C0807"},
        {0x90, 7, 0, "C1007"},  {0xA0, 7, 0, "C1007"},   {0xB3, 7, 0, "C1107"}, {0xE0, 12, 0, "C1412"},
        {0xEF, 0, 0, "C1400"},
    };
    for (const Case& c : cases) {
        EventRecord r;
        r.EventCode = uint8_t(c.code);
        r.ModuleNum = uint8_t(c.module);
        r.VoieNum = uint8_t(c.channel);
        EXPECT_EQ(EventKey(r), c.key) << std::hex << c.code;
    }
}

// These cases fit 100 plus the high nibble below 0xF0 (0x1F gives 101, 0xEF gives 114), and 120
// plus the low nibble from 0xF0 up (0xFF gives 135).
TEST(EventTextNumber, ModuleClassesAndChannelKinds) {
    EXPECT_EQ(EventTextNumber(0x00), 100);
    EXPECT_EQ(EventTextNumber(0x1F), 101);
    EXPECT_EQ(EventTextNumber(0xEF), 114);
    EXPECT_EQ(EventTextNumber(0xF0), 120);
    EXPECT_EQ(EventTextNumber(0xF2), 122);
    EXPECT_EQ(EventTextNumber(0xFF), 135);
}

TEST(EventTime, SortKeysAreTwelveDigitsOfSecondsSince1899) {
    struct Case {
        const char* text;
        const char* key;
    };
    // The key counts seconds from 30/12/1899 00:00:00, zero-padded to twelve digits. For example,
    // 01/01/2000 is 36526 days later, and 36526 × 86400 = 3155846400. Times before that start,
    // impossible dates and texts not in the exact dd/MM/yyyy hh:mm:ss shape all give an empty key.
    const Case cases[] = {
        {"05/03/2008 14:30:15", "003413889015"},
        {"01/01/2000 00:00:00", "003155846400"},
        {"30/12/1899 00:00:00", "000000000000"},
        {"31/12/1899 00:00:01", "000000086401"},
        {"31/12/9999 23:59:59", "255611462399"},
        {"29/12/1899 23:59:59", ""},  // before the first day: no key
        {"31/02/2008 00:00:00", ""},
        {"5/3/2008 14:30:15", ""},
        {"05/03/2008 14:30", ""},
        {"05-03-2008 14:30:15", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EventTime::SortKeyOfText(c.text), c.key) << c.text;
}

TEST(EventTime, FormatAndParseAgree) {
    for (const char* text : {"30/12/1899 00:00:00", "01/01/0100 00:00:00", "28/02/1900 23:59:59",
                             "31/03/2008 23:59:59", "01/04/2008 00:00:00", "31/12/9999 23:59:59"}) {
        const std::optional<int64_t> seconds = EventTime::Parse(text);
        ASSERT_TRUE(seconds) << text;
        EXPECT_EQ(EventTime::Format(*seconds), text);
    }
    // Dates before 30/12/1899 parse to negative seconds, and Format still turns them back into the
    // same text.
    EXPECT_LT(*EventTime::Parse("01/01/0100 00:00:00"), 0);
}

}  // namespace
