// The text line of an event and how a line splits back into fields.
#include <gtest/gtest.h>

#include "EventLineBuilder.h"
#include "EventTexts.h"
#include "EventTime.h"
#include "QStringPrinter.h"
#include "VigilMemClass.h"

namespace {

// Builds an event the way DecodeEvent would return it. A date text that does not parse leaves
// EventTime at 0, which formats as 30/12/1899 00:00:00.
EventRecord event(int module, int channel, int code, int type = 1, const char* when = "05/03/2008 14:30:15") {
    EventRecord r;
    r.ModuleNum = uint8_t(module);
    r.VoieNum = uint8_t(channel);
    r.EventCode = uint8_t(code);
    r.ModuleTypeCode = uint8_t(type);
    r.EventTime = EventTime::Parse(when).value_or(0);
    return r;
}

class EventLine : public ::testing::Test {
protected:
    // The configuration counts modules and channels from zero, so (2, 11) is module 3 channel 12.
    // Library text number n reads the standard text set at n - 1 (1 gives "Hall", 5 gives "Café").
    // A special text number reads the scribe text set at that same number (7 gives "Door 3").
    EventLine() {
        conf.setTexteStandard(0, "Hall");
        conf.setTexteStandard(4, "Caf\xe9");  // code page 1252
        conf.setScribTexte(7, "Door 3");
        conf.setScribTexte(8, "");
        // Module 3 channel 12: library text 1 and special text 7.
        conf.setScribStdText(2, 11, 1);
        conf.setScribSpeText(2, 11, 7);
        // Module 3 channel 13: no library text, special text 7.
        conf.setScribSpeText(2, 12, 7);
        // Module 3 channel 14: library text 5, an empty special text 8.
        conf.setScribStdText(2, 13, 5);
        conf.setScribSpeText(2, 13, 8);
        // Module 3 channel 15: a library text but no special text: no sixth field.
        conf.setScribStdText(2, 14, 1);
        // Module 64 channel 24, the last channel.
        conf.setScribSpeText(63, 23, 7);
    }
    VigilMemClass conf;
};

TEST_F(EventLine, FieldsAsTheHistoryFilesHoldThem) {
    const EventLineBuilder lines(&conf, NumberedTexts());
    struct Case {
        EventRecord record;
        QString line;
    };
    // The sixth field joins the library and special texts with " - " when both are non-empty and
    // shows either one alone otherwise. There is no sixth field when the channel has no special
    // text number. Module 0 leaves both module and channel empty, and channel 0 leaves the channel
    // empty. Module 65 lies past the configured modules, so it gets no scribe text.
    const Case cases[] = {
        {event(3, 12, 0xF2, 2), "05/03/2008 14:30:15\tKT610\t03\t12\ttext 122\tHall - Door 3"},
        {event(3, 13, 0xF1, 2), "05/03/2008 14:30:15\tKT610\t03\t13\ttext 121\tDoor 3"},
        {event(3, 14, 0xF0, 2), "05/03/2008 14:30:15\tKT610\t03\t14\ttext 120\tCaf\u00e9"},
        {event(3, 15, 0xF0, 2), "05/03/2008 14:30:15\tKT610\t03\t15\ttext 120"},
        {event(64, 24, 0xFF, 9), "05/03/2008 14:30:15\tKTxxx\t64\t24\ttext 135\tDoor 3"},
        {event(0, 0, 0x00, 0), "05/03/2008 14:30:15\t-----\t\t\ttext 100"},
        {event(7, 0, 0x10, 1), "05/03/2008 14:30:15\tKT410\t07\t\ttext 101"},
        {event(7, 0, 0xE3, 77), "05/03/2008 14:30:15\t?????\t07\t\ttext 114"},
        {event(65, 1, 0xF2, 1), "05/03/2008 14:30:15\tKT410\t65\t01\ttext 122"},
        {event(1, 1, 0xF2, 1, "31/02/2008 00:00:00"), "30/12/1899 00:00:00\tKT410\t01\t01\ttext 122"},
    };
    for (const Case& c : cases) EXPECT_EQ(lines.MakeEventToString(c.record), c.line);
}

TEST_F(EventLine, ASpecialTextNumberWithBothTextsEmptyStillGivesASixthField) {
    VigilMemClass empty;
    empty.setScribSpeText(0, 0, 5);
    const EventLineBuilder lines(&empty, NumberedTexts());
    // Only a special text number is set and both texts are empty, yet the tab of the sixth field
    // is still written.
    EXPECT_EQ(lines.MakeEventToString(event(1, 1, 0xF2)), "05/03/2008 14:30:15\tKT410\t01\t01\ttext 122\t");
}

TEST_F(EventLine, WithoutAConfigurationNoLineHasAScribeText) {
    // With a null configuration every line stops after the event text, even for a channel that has
    // scribe texts in conf.
    const EventLineBuilder lines(nullptr, NumberedTexts());
    EXPECT_EQ(lines.MakeEventToString(event(3, 12, 0xF2, 2)), "05/03/2008 14:30:15\tKT610\t03\t12\ttext 122");
}

TEST_F(EventLine, TextsAreLookedUpOnceWhenTheBuilderIsMade) {
    int lookups = 0;
    const EventLineBuilder lines(&conf, [&](int n) {
        ++lookups;
        return QString::number(n);
    });
    const int made = lookups;
    for (int code = 0; code < 256; ++code) lines.MakeEventToString(event(1, 1, code));
    // 31 is 15 lookups for text numbers 100 to 114 plus 16 for 120 to 135. The second check shows
    // that making 256 lines reads no text again.
    EXPECT_EQ(made, 31);
    EXPECT_EQ(lookups, made);
}

TEST(SplitEventLine, EachLineOnItsOwn) {
    using Fields = std::array<QString, 6>;
    struct Case {
        QString line;
        Fields fields;
    };
    // SplitEventLine always returns six fields: missing ones are empty and those past the sixth
    // are dropped. Quotes are removed only from a field that both starts and ends with one, so a
    // lone quote and "\"x" stay as they are.
    const Case cases[] = {
        {"a\tb\tc\td\te\tf", {"a", "b", "c", "d", "e", "f"}},
        {"a\tb\tc\td\te", {"a", "b", "c", "d", "e", ""}},
        {"a\t\t\t\te", {"a", "", "", "", "e", ""}},
        {"\tb", {"", "b", "", "", "", ""}},
        {"a\tb\tc\td\te\tf\tg\th", {"a", "b", "c", "d", "e", "f"}},
        {"\"quoted\"\t\"\t\"x", {"quoted", "\"", "\"x", "", "", ""}},
        {"a\tb\tc\td\te\t", {"a", "b", "c", "d", "e", ""}},
        {"", {"", "", "", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitEventLine(c.line), c.fields) << c.line.toStdString();
}

}  // namespace
