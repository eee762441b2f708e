// The module status panel's tables and state, without a unit.
#include <gtest/gtest.h>

#include "ModuleStatus.h"
#include "VigilMemClass.h"

namespace {

using MS = ModuleStatus;

// A status block with `code` for channel `channel` and 0 elsewhere.
std::vector<int32_t> blockWith(int channel, int code) {
    // The block holds 27 words, and status words start at word 2 with two channels per word.
    // Channel c uses index c - 1: an even index goes in the low byte and an odd index goes in the
    // high byte. For example, channel 7 is index 6, which is word 5, low byte. Channel 24 is index
    // 23, which is word 13, where the code is shifted left by 8.
    std::vector<int32_t> block(27, 0);
    const int c = channel - 1;
    block[2 + c / 2] = c % 2 == 0 ? code : code << 8;
    return block;
}

// Lists the six bytes in field order, so a whole command record is checked with one vector
// comparison.
std::vector<uint8_t> bytesOf(const VigilCommand& c) {
    return {c.Code, c.Param1, c.Param2, c.Param3, c.Param4, c.Param5};
}

// Each case puts code 3 into one byte of an otherwise zero block. It then checks that, of all 24
// channels, only the named one reads 3. This pins the word and byte mapping without relying on
// blockWith.
TEST(ModuleStatusTable, LampCodeOfAChannelIsAByteOfItsWord) {
    struct Case {
        int channel;
        size_t word;
        bool high;
    };
    const Case cases[] = {
        {1, 2, false},   {2, 2, true},   {7, 5, false},  // channel 7 (index 6): low byte of word 5
        {8, 5, true},    {12, 7, true},  {13, 8, false},
        {23, 13, false}, {24, 13, true},  // channel 24 (index 23): high byte of word 13
    };
    for (const Case& c : cases) {
        std::vector<int32_t> block(27, 0);
        // 0x0300 puts 3 in the high byte of the word and 0x0003 puts it in the low byte.
        block[c.word] = c.high ? 0x0300 : 0x0003;
        for (int channel = 1; channel <= 24; ++channel)
            EXPECT_EQ(MS::LampCodeOfChannel(block, channel), channel == c.channel ? 3 : 0)
                << "channel " << channel << " with word " << c.word << (c.high ? " high" : " low");
    }
    // The words arrive as signed values: a high byte of 0xFF is still 255.
    std::vector<int32_t> block(27, 0);
    // -1 sets every bit, so both bytes of word 13 are 0xFF. Both channels must read 255, so each
    // byte has to be taken as unsigned rather than sign-extended.
    block[13] = -1;
    EXPECT_EQ(MS::LampCodeOfChannel(block, 23), 255);
    EXPECT_EQ(MS::LampCodeOfChannel(block, 24), 255);
    // Channels outside 1..24 give -1, which no byte value from 0 to 255 can be.
    EXPECT_EQ(MS::LampCodeOfChannel(block, 0), -1);
    EXPECT_EQ(MS::LampCodeOfChannel(block, 25), -1);
    // Channel 3 needs word 3 (index 2, so word 2 + 1), but this block only has words 0 to 2. The
    // lookup must therefore return -1 instead of reading past the end.
    EXPECT_EQ(MS::LampCodeOfChannel({0, 0, 5}, 3), -1) << "a short block has no word for it";
}

// Lamps count from 0 to 23 and channels from 1, and channel 0 means the lamp is hidden. For type
// 2, only even lamps show: lamp 12 is channel 7 (12 / 2 + 1) and lamp 22 is channel 12, while odd
// lamps are hidden. Lamps -1 and 24 are hidden.
TEST(ModuleStatusTable, LampsShowChannelsByTheModulesChannelCount) {
    struct Case {
        int type;
        int lamp;
        int channel;
    };
    const Case cases[] = {
        {0, 0, 0},   {0, 23, 0},                                         // no module: every lamp hidden
        {1, 0, 1},   {1, 6, 7},   {1, 23, 24},                           // KT410, 24 channels: one per lamp
        {2, 0, 1},   {2, 1, 0},   {2, 12, 7},  {2, 22, 12}, {2, 23, 0},  // KT610, 12: even lamps
        {3, 12, 7},  {4, 12, 7},  {5, 22, 12},                           // 6I6O, 12I, 12O
        {6, 23, 24}, {7, 11, 12}, {8, 23, 24}, {9, 5, 6},                // 24-channel types
        {1, -1, 0},  {1, 24, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MS::ChannelOfLamp(c.type, c.lamp), c.channel) << "type " << c.type << " lamp " << c.lamp;
}

// A detected type 8 is laid out as the configured type only when that type is 3, 5 or 7. Any other
// configured value, including 8 and 0, gives 0. Every other detected type keeps its own value,
// whatever is configured.
TEST(ModuleStatusTable, AnIoCardIsLaidOutAsItsConfiguredType) {
    struct Case {
        int detected;
        int configured;
        int layout;
    };
    const Case cases[] = {
        {8, 3, 3}, {8, 5, 5}, {8, 7, 7}, {8, 2, 0}, {8, 8, 0}, {8, 0, 0},  // IO card substitution
        {1, 5, 1}, {2, 0, 2}, {0, 5, 0}, {9, 9, 9},                        // others as detected
    };
    for (const Case& c : cases)
        EXPECT_EQ(MS::LayoutType(c.detected, c.configured), c.layout)
            << "detected " << c.detected << " configured " << c.configured;
}

// The cases show that the items offered depend on the type and, for type 3, on the channel. Type 3
// channels 1 to 6 get no items, and channels 7 to 12 get items 4 and 5.
TEST(ModuleStatusTable, ForcingItemsByTypeAndChannel) {
    struct Case {
        int type;
        int channel;
        std::vector<int> items;
    };
    const Case cases[] = {
        {1, 1, {4, 5, 6, 7, 8}},
        {1, 24, {4, 5, 6, 7, 8}},
        {2, 3, {1, 2, 3}},
        {3, 4, {}},
        {3, 6, {}},
        {3, 7, {4, 5}},
        {3, 12, {4, 5}},  // 6I6O: outputs only
        {5, 1, {4, 5}},
        {7, 24, {4, 5}},
        {4, 1, {}},
        {6, 1, {}},
        {8, 1, {}},
        {9, 1, {}},
        {0, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MS::ForcingItems(c.type, c.channel), c.items)
            << "type " << c.type << " channel " << c.channel;
    // modes[item - 1] is the mode each item maps to. For example, item 5 gives mode 1 and item 7
    // gives mode 4; these modes reappear in the forcing bytes further down.
    const int modes[] = {0, 2, 3, 0, 1, 3, 4, 2};
    for (int item = 1; item <= 8; ++item) EXPECT_EQ(MS::ForcingModeOfItem(item), modes[item - 1]) << item;
}

TEST(ModuleStatusTable, CommandRecords) {
    struct Case {
        const char* name;
        VigilCommand command;
        std::vector<uint8_t> bytes;
    };
    // The module number goes into the second byte. Buttons 1 to 6 differ only in the first and
    // fourth bytes, and the fault reset is built for module 0.
    const Case cases[] = {
        {"lamp test", *MS::ButtonCommand(1, 12), {0, 12, 0, 0, 0, 0}},
        {"blink acknowledgement", *MS::ButtonCommand(2, 12), {1, 12, 0, 2, 0, 0}},
        {"horn acknowledgement", *MS::ButtonCommand(3, 12), {1, 12, 0, 1, 0, 0}},
        {"horn on", *MS::ButtonCommand(4, 12), {2, 12, 0, 1, 0, 0}},
        {"horn off", *MS::ButtonCommand(5, 12), {2, 12, 0, 0, 0, 0}},
        {"fault reset", *MS::ButtonCommand(6, 0), {1, 0, 0, 3, 0, 0}},
        {"horn state", MS::HornStateRequest(12), {3, 12, 0, 0, 0, 0}},
        {"forcing", MS::ForcingCommand({12, 5, 4, 1}), {6, 12, 5, 4, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(bytesOf(c.command), c.bytes) << c.name;
    // ButtonCommand returns an optional, and it is empty for button numbers outside 1..6.
    EXPECT_FALSE(MS::ButtonCommand(0, 1));
    EXPECT_FALSE(MS::ButtonCommand(7, 1));
    // Only buttons 4 and 5 (the two records whose first byte is 2) report that they wait.
    for (int button = 1; button <= 6; ++button)
        EXPECT_EQ(MS::ButtonWaits(button), button == 4 || button == 5) << button;
}

// The first argument is the list index, as the fixture passes ListIndex(). Index 0 enables the
// buttons whatever the type. At index 3, only types 1 and 2 enable them.
TEST(ModuleStatusTable, ButtonsForAllModulesOrAKeyboardModule) {
    EXPECT_TRUE(MS::ButtonsEnabled(0, 0));
    EXPECT_TRUE(MS::ButtonsEnabled(3, 1));
    EXPECT_TRUE(MS::ButtonsEnabled(3, 2));
    for (int type : {0, 3, 4, 5, 6, 7, 8, 9}) EXPECT_FALSE(MS::ButtonsEnabled(3, type)) << type;
}

TEST(ModuleStatusTable, NamesOfDetectionsAndLampCodes) {
    EXPECT_EQ(MS::DetectionName({1, 0, 0, 2}), "KT610");
    EXPECT_EQ(MS::DetectionName({1, 0, 0, 0}), "-----") << "an absent module";
    EXPECT_EQ(MS::DetectionName({1, 0, eCommErrTimeOut, 0}), "?????") << "a failed detection";
    EXPECT_EQ(MS::DetectionName({1, 0, eCommErrBusy, 0}), "?????");
    EXPECT_EQ(MS::LampCodeName(0), "off");
    EXPECT_EQ(MS::LampCodeName(4), "slow-blink");
    // Both an unlisted code and an empty optional read "unknown".
    EXPECT_EQ(MS::LampCodeName(7), "unknown");
    EXPECT_EQ(MS::LampCodeName(std::nullopt), "unknown");
}

TEST(ModuleStatusTable, ChannelCaptionFromTheScribeRecord) {
    // The scribe record for module 5 channel 7 is stored at (4, 6), one less than each. Its
    // special text index is 7 and its library text index is 3.
    VigilMemClass conf;
    conf.setTexteStandard(2, "Porte");
    // The literal is split so that the \xe9 escape ends before the "e". Otherwise the escape would
    // take in the following hex digit. The stored byte must read back as "é" for the caption to
    // match.
    conf.setScribTexte(7,
                       "Entr\xe9"
                       "e");
    conf.setScribSpeText(4, 6, 7);
    conf.setScribStdText(4, 6, 3);
    // The caption is the library text, then " - ", then the special text. Without a library text
    // it is the special text alone. A special text index of 0 gives an empty caption even when a
    // library text is set.
    EXPECT_EQ(MS::ChannelCaption(conf, 5, 7), QString::fromUtf8("Porte - Entrée"));
    conf.setScribStdText(4, 6, 0);
    EXPECT_EQ(MS::ChannelCaption(conf, 5, 7), QString::fromUtf8("Entrée")) << "no library text";
    conf.setScribSpeText(4, 6, 0);
    conf.setScribStdText(4, 6, 3);
    EXPECT_EQ(MS::ChannelCaption(conf, 5, 7), "") << "no special text: no label";
}

// The state of the panel between the exchanges.
class ModuleStatusState : public ::testing::Test {
protected:
    // Only modules 12 (type 1) and 5 (type 5) are configured. The array index is the module number
    // minus one.
    ModuleStatusState() {
        MS::ConfiguredTypes types;
        types.types[11] = 1;  // module 12: KT410
        types.types[4] = 5;   // module 5: 12O
        status.SetConfiguredTypes(types);
    }
    // Select starts a new selection. The detection carries the current Selection() token, which
    // ApplyDetection requires before it accepts the detection. Result 0 stands for a detection
    // that succeeded.
    void selectDetected(int module, int type, int32_t result = 0) {
        status.Select(module);
        ASSERT_TRUE(status.ApplyDetection({module, status.Selection(), result, type}));
    }
    // Builds the reply to a poll. It echoes the request so Apply can match it to the selection,
    // and reports success for the forcing only when one was sent. It decodes all 24 lamps from a
    // block that has just one channel set. The horn request succeeds, with the horn on.
    MS::Reading readingFor(const MS::PollRequest& request, int channel, int code) {
        MS::Reading r;
        r.request = request;
        if (request.forcing)
            r.forcingResult = 0;
        const std::vector<int32_t> block = blockWith(channel, code);
        for (int c = 1; c <= 24; ++c) r.lampCodes[c - 1] = MS::LampCodeOfChannel(block, c);
        r.hornResult = 0;
        r.horn = true;
        return r;
    }

    MS status;
};

// Selection 0 has nothing to detect and no poll, and both names read "-----". Even so, the buttons
// are enabled, because index 0 enables them for type 0.
TEST_F(ModuleStatusState, AllModulesHaveNoLampsAndNoPoll) {
    status.Select(0);
    EXPECT_FALSE(status.ModuleToDetect());
    EXPECT_FALSE(status.NextPoll());
    EXPECT_EQ(status.Type(), 0);
    EXPECT_EQ(status.DetectedName(), "-----");
    EXPECT_EQ(status.ConfiguredName(), "-----");
    EXPECT_TRUE(MS::ButtonsEnabled(status.ListIndex(), status.Type()));
}

// Item 7 maps to mode 4, so the forcing for module 12 channel 5 is {6, 12, 5, 4, 1, 0}, where the
// 1 is the module's type. A successful reply clears the forcing, so only that one poll carries it.
TEST_F(ModuleStatusState, ChosenForcingGoesOutWithTheNextPollOnly) {
    selectDetected(12, 1);
    status.ChooseForcing(5, 7);  // "Clign Lent" on channel 5
    const auto poll = status.NextPoll();
    ASSERT_TRUE(poll && poll->forcing);
    EXPECT_EQ(bytesOf(MS::ForcingCommand(*poll->forcing)), (std::vector<uint8_t>{6, 12, 5, 4, 1, 0}));

    EXPECT_EQ(status.Apply(readingFor(*poll, 5, 4)), MS::PollOutcome::Shown);
    EXPECT_FALSE(status.PendingForcing()) << "sent and done";
    EXPECT_EQ(status.LampCode(5), 4);
    EXPECT_EQ(status.Horn(), true);
    const auto next = status.NextPoll();
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->forcing);
}

TEST_F(ModuleStatusState, AFailedForcingStaysPending) {
    selectDetected(12, 1);
    status.ChooseForcing(5, 5);
    const auto poll = status.NextPoll();
    MS::Reading r = readingFor(*poll, 5, 0);
    // A timed-out forcing result leaves the choice pending, and it goes out again with the next
    // poll.
    r.forcingResult = eCommErrTimeOut;
    status.Apply(r);
    ASSERT_TRUE(status.PendingForcing());
    EXPECT_TRUE(status.NextPoll()->forcing) << "sent again on the next poll";
}

// The second choice replaces the first while the first is still in the poll. The reply to the
// first must not clear the newer one, so channel 6 stays pending.
TEST_F(ModuleStatusState, AnotherForcingChosenDuringThePollStaysPending) {
    selectDetected(12, 1);
    status.ChooseForcing(5, 5);
    const auto poll = status.NextPoll();
    status.ChooseForcing(6, 4);
    status.Apply(readingFor(*poll, 5, 1));
    ASSERT_TRUE(status.PendingForcing());
    EXPECT_EQ(status.PendingForcing()->channel, 6);
}

// Picking module 5 drops the pending forcing and makes the poll already under way stale. The reply
// to that poll is reported Stale and fills in no lamp.
TEST_F(ModuleStatusState, PickingAnotherModuleClearsThePendingForcing) {
    selectDetected(12, 1);
    status.ChooseForcing(3, 5);
    const auto poll = status.NextPoll();
    selectDetected(5, 5);
    EXPECT_FALSE(status.PendingForcing());
    EXPECT_FALSE(status.NextPoll()->forcing) << "never forces a channel of the new module";
    EXPECT_EQ(status.Apply(readingFor(*poll, 3, 1)), MS::PollOutcome::Stale);
    EXPECT_EQ(status.LampCode(3), std::nullopt) << "the old module's lamps are not shown";

    // Even the same module picked again is a new selection.
    selectDetected(12, 1);
    status.ChooseForcing(3, 5);
    // Calling Select again even with module 12 makes a new selection and clears the forcing.
    status.Select(12);
    EXPECT_FALSE(status.PendingForcing());
}

TEST_F(ModuleStatusState, DetectionOfAnEarlierSelectionIsDropped) {
    status.Select(12);
    const uint64_t first = status.Selection();
    status.Select(5);
    // This detection carries the token from before Select(5), so it is refused and LastDetection
    // stays empty.
    EXPECT_FALSE(status.ApplyDetection({12, first, 0, 1}));
    EXPECT_FALSE(status.LastDetection());
}

TEST_F(ModuleStatusState, FailedDetectionShowsQuestionMarksAndNoLamps) {
    selectDetected(12, 0, eCommErrTimeOut);
    EXPECT_EQ(status.DetectedName(), "?????");
    EXPECT_EQ(status.ConfiguredName(), "KT410");
    EXPECT_EQ(status.Type(), 0);
    EXPECT_FALSE(status.NextPoll());
    selectDetected(12, 0);
    EXPECT_EQ(status.DetectedName(), "-----") << "a module found absent";
}

TEST_F(ModuleStatusState, IoCardIsForcedAsItsSubstitutedType) {
    // Detected type 8 at a module configured as type 5 gets layout 5, so it is offered items 4 and
    // 5. Item 5 maps to mode 1, and the last field carries type 5: {6, 5, 1, 1, 5, 0}.
    selectDetected(5, 8);  // an IO card where a 12O is configured
    EXPECT_EQ(status.DetectedName(), "IO");
    EXPECT_EQ(status.Type(), 5);
    EXPECT_EQ(MS::ForcingItems(status.Type(), 1), (std::vector<int>{4, 5}));
    status.ChooseForcing(1, 5);
    ASSERT_TRUE(status.PendingForcing());
    EXPECT_EQ(bytesOf(MS::ForcingCommand(*status.PendingForcing())),
              (std::vector<uint8_t>{6, 5, 1, 1, 5, 0}));
}

// The same poll is applied several times because no new selection has started.
TEST_F(ModuleStatusState, OutcomesOfAPoll) {
    selectDetected(12, 1);
    const auto poll = *status.NextPoll();
    ASSERT_EQ(status.Apply(readingFor(poll, 7, 2)), MS::PollOutcome::Shown);

    MS::Reading wrongLength = readingFor(poll, 7, 0);
    // An abnormal status reply is reported as WrongLength, and channel 7 keeps the code 2 it
    // showed before.
    wrongLength.statusResult = eCommErrAnormalReply;
    EXPECT_EQ(status.Apply(wrongLength), MS::PollOutcome::WrongLength);
    EXPECT_EQ(status.LampCode(7), 2) << "nothing more this tick";

    MS::Reading noHorn = readingFor(poll, 7, 3);
    // When the horn request fails, the lamps are still shown and the horn keeps its earlier state.
    noHorn.horn.reset();
    noHorn.hornResult = eCommErrTimeOut;
    EXPECT_EQ(status.Apply(noHorn), MS::PollOutcome::Shown);
    EXPECT_EQ(status.LampCode(7), 3);
    EXPECT_EQ(status.Horn(), true) << "the horn keeps its state when its request fails";

    MS::Reading silent = readingFor(poll, 7, 0);
    silent.statusResult = eCommErrTimeOut;
    // A timed-out status gives NoAnswer and clears all 24 lamps to empty.
    EXPECT_EQ(status.Apply(silent), MS::PollOutcome::NoAnswer);
    for (int c = 1; c <= 24; ++c) EXPECT_EQ(status.LampCode(c), std::nullopt) << c;
}

}  // namespace
