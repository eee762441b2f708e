// The tables of the module communication settings.
#include <gtest/gtest.h>

#include "ModuleCommSettings.h"

namespace {

// Five entries, and both lookups round-trip them; codes between entries (250, 253) or beyond them,
// and bauds missing from the table, give an empty optional.
TEST(ModuleCommTables, SpeedsAndTheirCodes) {
    const std::pair<int32_t, int32_t> speeds[] = {
        {1200, 240}, {2400, 248}, {4800, 252}, {9600, 254}, {19200, 255}};
    ASSERT_EQ(ModuleCommSettings::Speeds().size(), std::size(speeds));
    for (size_t i = 0; i < std::size(speeds); ++i) {
        const auto [bauds, code] = speeds[i];
        EXPECT_EQ(ModuleCommSettings::Speeds()[i].bauds, bauds);
        EXPECT_EQ(ModuleCommSettings::SpeedCodeOf(bauds), code);
        EXPECT_EQ(ModuleCommSettings::BaudsOf(code), bauds);
    }
    for (int32_t code : {0, 239, 250, 253, 256, -2})
        EXPECT_FALSE(ModuleCommSettings::BaudsOf(code).has_value()) << code;
    for (int32_t bauds : {0, 300, 38400})
        EXPECT_FALSE(ModuleCommSettings::SpeedCodeOf(bauds).has_value()) << bauds;
}

// Types -1 to 10 are checked: only 1 and 2 can be set, and only type 1 has the acknowledgement.
TEST(ModuleCommTables, OnlyKT410AndKT610CanBeSetAndOnlyTheKT410HasTheAcknowledgement) {
    for (int32_t type = -1; type <= 10; ++type) {
        EXPECT_EQ(ModuleCommSettings::Settable(type), type == 1 || type == 2) << type;
        EXPECT_EQ(ModuleCommSettings::HasAcknowledgement(type), type == 1) << type;
    }
}

}  // namespace
