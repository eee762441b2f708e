// What the simulated unit does for the module communication settings: detection (52), fetching the
// settings into registers 4..8 (38), making a module take them (39), and the transmission option at
// 0x1004.
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "VigilUnit.h"

using namespace simtest;
using W = std::vector<uint16_t>;

namespace {

class ModuleSettingsOnUnit : public ::testing::Test {
protected:
    ModuleSettingsOnUnit() : unit_(VigilUnit::Settings(), clock_.Source()) {}

    void Command(uint8_t code, uint8_t module, uint8_t p3 = 0, uint8_t type = 0) {
        ASSERT_EQ(unit_.Write(3, UnitCommand{code, module, 0, p3, type, 0}.Words()), UnitException::None);
    }
    uint16_t Detect(uint8_t module) {
        Command(52, module);
        return unit_.Read(4, 1)[0];
    }
    W Fetch(uint8_t module, uint8_t type) {
        Command(38, module, 0, type);
        return unit_.Read(4, 5);
    }
    void Take(uint8_t module, uint8_t type, const W& settings) {
        ASSERT_EQ(unit_.Write(4, settings), UnitException::None);
        Command(39, module, 3, type);
    }

    ManualClock clock_;
    VigilUnit unit_;  // the demonstration configuration: a KT410 at 1, a KT610 at 2
};

TEST_F(ModuleSettingsOnUnit, EveryWordTheModuleTakesComesBackAsWritten) {
    // A speed code outside the five known ones and a reserved word travel unchanged.
    Take(1, 1, {1, 250, 0x1234, 1, 3});
    EXPECT_EQ(Fetch(1, 1), (W{1, 250, 0x1234, 1, 3}));
    EXPECT_EQ(Detect(1), 1);
}

TEST_F(ModuleSettingsOnUnit, SettingsSetEarlierAreFetchedWithTheModulesOwnAddress) {
    ModuleSettings earlier;
    earlier.speedCode = 7;
    earlier.reserved = 0xBEEF;
    earlier.slave = 40;  // a module answers at its address, whatever this word said
    unit_.Bus().SetSettings(2, earlier);
    EXPECT_EQ(Fetch(2, 2), (W{0, 7, 0xBEEF, 2, 0}));
}

TEST_F(ModuleSettingsOnUnit, ModuleMovedOntoAnotherModulesAddressHidesThatOne) {
    Take(1, 1, {0, 254, 0, 2, 0});
    EXPECT_EQ(Detect(2), 1);  // the KT410 answers where the KT610 was
    EXPECT_EQ(Detect(1), 0);
    EXPECT_EQ(Fetch(2, 1), (W{0, 254, 0, 2, 0}));
}

TEST_F(ModuleSettingsOnUnit, AbsentModuleNeitherGivesNorTakesSettings) {
    const W before = Fetch(1, 1);
    EXPECT_EQ(Fetch(7, 1), before);  // registers 4..8 keep what they held
    Take(7, 1, {0, 255, 0, 2, 0});   // would move "nothing" onto the KT610
    EXPECT_EQ(Detect(2), 2);
    EXPECT_EQ(Detect(7), 0);
}

TEST_F(ModuleSettingsOnUnit, MovedModuleCanBeMovedBack) {
    Take(2, 2, {0, 255, 0, 33, 1});
    EXPECT_EQ(Detect(33), 2);
    Take(33, 2, {0, 255, 0, 2, 1});
    EXPECT_EQ(Detect(2), 2);
    EXPECT_EQ(Detect(33), 0);
    EXPECT_EQ(Fetch(2, 2), (W{0, 255, 0, 2, 1}));
}

TEST_F(ModuleSettingsOnUnit, TransmissionOptionIsAWordOfItsOwn) {
    EXPECT_EQ(unit_.Read(0x1004, 1), W{1});
    ASSERT_EQ(unit_.Write(0x1004, {2}), UnitException::None);
    EXPECT_EQ(unit_.Read(0x1004, 1), W{2});  // kept as written: the master decides what 2 means
    EXPECT_EQ(unit_.Read(0x1003, 20), W(20, 0));
    Command(40, 0);  // the start of a configuration write keeps the one-word settings
    EXPECT_EQ(unit_.Read(0x1004, 1), W{2});
}

}  // namespace
