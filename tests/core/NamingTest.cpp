#include <gtest/gtest.h>

#include "Naming.h"

namespace {

TEST(ModuleTypeName, EveryCodeOfTheTableAndTheOthers) {
    const char* expected[] = {"-----", "KT410", "KT610", "6I6O", "12I", "12O", "24I", "24O", "IO", "KTxxx"};
    for (int16_t type = 0; type < 10; ++type) EXPECT_EQ(ModuleTypeName(type), expected[type]) << type;
    for (int16_t type : {10, 11, -1, 255, 32767, -32768}) EXPECT_EQ(ModuleTypeName(type), "?????") << type;
}

TEST(ModuleSlotNum, TableOfTypesAndModes) {
    struct Case {
        int16_t type;
        int32_t mode;
        int16_t count;
    };
    const Case cases[] = {
        {0, 0, 0},   {0, 3, 0},   {0, -1, 0},                             // no module
        {1, 3, 1},   {1, 0, 24},  {1, 2, 24},   {1, -1, 24},              // KT410
        {2, 2, 0},   {2, 3, 13},  {2, 0, 12},   {2, -1, 12}, {2, 7, 12},  // KT610
        {3, 3, 6},   {3, 0, 12},  {3, 2, 12},   {3, -1, 12},              // 6I6O
        {4, 3, 12},  {5, 2, 12},  {4, 0, 12},   {5, -1, 12},              // 12I, 12O
        {6, 3, 24},  {7, 2, 24},  {8, 0, 24},   {9, -1, 24},              // 24I, 24O, IO, KTxxx
        {10, 0, 24}, {-1, 3, 24}, {255, 2, 24},                           // any other type
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuleSlotNum(c.type, c.mode), c.count) << "type " << c.type << " mode " << c.mode;
}

TEST(SlotName, LabelsOfEveryType) {
    struct Case {
        int16_t type;
        int slot;
        int32_t mode;
        int16_t state;
        const char* label;
    };
    const Case cases[] = {
        // KT410: "V" slots, a single reset slot in mode 3.
        {1, 0, 0, 0, "01  V"},
        {1, 23, -1, 0, "24  V"},
        {1, 0, 3, 0, "Reset"},
        // KT610: the last slot of mode 3 is the reset; the state decides the rest.
        {2, 12, 3, 0, "Reset"},
        {2, 11, 3, 1, "12   I"},
        {2, 11, 3, 0, "12  A"},
        {2, 0, 0, 5, "01  A"},
        {2, 0, 0, -1, "01"},
        {2, 12, 0, 1, "13   I"},  // slot 13 is no reset outside mode 3
        // 6I6O and IO: first half inputs, second half outputs, all inputs in mode 3.
        {3, 5, 3, 0, "06  E"},
        {3, 5, 0, 0, "06  E"},
        {3, 6, 0, 0, "07  S"},
        {3, 11, 3, 0, "12  E"},
        {8, 11, 0, 0, "12  E"},
        {8, 12, 0, 0, "13  S"},
        {8, 23, 3, 0, "24  E"},
        // 12I/24I inputs, 12O/24O outputs whatever the mode and state.
        {4, 0, 0, 0, "01  E"},
        {6, 23, 3, -1, "24  E"},
        {5, 9, 0, 0, "10  S"},
        {7, 23, 2, 1, "24  S"},
        // Large slot numbers keep all their digits.
        {6, 99, 0, 0, "100  E"},
        // No module, KTxxx and unknown types have no labels.
        {0, 0, 0, 0, ""},
        {9, 3, 0, 0, ""},
        {42, 0, 0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotName(c.type, c.slot, c.mode, c.state), c.label)
            << "type " << c.type << " slot " << c.slot << " mode " << c.mode << " state " << c.state;
}

TEST(ChannelWord, ContactKindAndChannelType) {
    struct Case {
        int16_t word;
        bool noNf;
        int type;
    };
    const Case cases[] = {
        {5, true, 1},   {0, false, 0},     {1, true, 0},      {2, false, 0},
        {3, false, 0},  {0x0C, false, 3},  {0x0D, true, 3},   {0xF9, true, 2},
        {-1, false, 3}, {-32767, true, 0}, {0x7FF1, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoieNoNf(c.word), c.noNf) << c.word;
        EXPECT_EQ(VoieType(c.word), c.type) << c.word;
    }
}

}  // namespace
