// The module communication settings against the simulated unit (a KT410 at 1, a KT610 at 2).
#include <gtest/gtest.h>

#include "ModuleCommSettings.h"
#include "SimulatedLink.h"

namespace {

using W = std::vector<uint16_t>;

// One request as the unit heard it, without the status polls of the waits.
struct Heard {
    int function;
    int address;
    int count;
    W values;
    // The defaulted comparison covers all four members, values included, so each word sent is
    // checked.
    bool operator==(const Heard&) const = default;
};
// Lets gtest print a request readably when two lists differ.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
    os << "{" << h.function << ", " << h.address << ", " << h.count << ", [";
    for (uint16_t v : h.values) os << v << " ";
    return os << "]}";
}

class ModuleCommOnSimulator : public ::testing::Test {
protected:
    std::vector<Heard> heard() const {
        std::vector<Heard> out;
        // Reads of two words at address 1 are dropped: these are the status polls.
        for (const SimRequest& r : unit.sim.Requests())
            if (!(r.function == 3 && r.address == 1 && r.count == 2))
                out.push_back({r.function, r.address, r.count, r.values});
        return out;
    }

    SimulatedLink unit;
    // Members are built in declaration order, so unit and its link exist before comm uses them.
    ModuleCommSettings comm{*unit.link, 1};
};

TEST_F(ModuleCommOnSimulator, ReadingDetectsThenFetchesInThatOrder) {
    const ModuleCommSettings::Reading reading = comm.Read(2);
    EXPECT_EQ(reading.type, 2);
    EXPECT_TRUE(reading.settable);
    EXPECT_EQ(reading.fields, (ModuleCommFields{0, 254, 0, 2, 0}));
    // 52 for module 2; the type at 4; 38 for module 2 with its type in Param4; the five settings at 4.
    const std::vector<Heard> expected = {
        {16, 3, 3, {52 + 256 * 2, 0, 0}},
        {3, 4, 1, {2}},
        {16, 3, 3, {38 + 256 * 2, 0, 2}},
        {3, 4, 5, {0, 254, 0, 2, 0}},
    };
    // Vector equality also checks the order of the four requests.
    EXPECT_EQ(heard(), expected);
}

TEST_F(ModuleCommOnSimulator, ModulesThatCannotBeSetAreOnlyDetected) {
    unit.sim.SetDetectedType(5, 4);  // a 12I
    // Module 0 sends nothing, module 5 is detected as type 4, and module 3 answers type 0; none of
    // them can be set.
    const std::pair<int, int32_t> cases[] = {{0, 0}, {5, 4}, {3, 0}};
    for (const auto& [module, type] : cases) {
        unit.sim.ClearCommands();
        const ModuleCommSettings::Reading reading = comm.Read(module);
        EXPECT_EQ(reading.type, type) << module;
        EXPECT_FALSE(reading.settable) << module;
        // Detection alone goes out: command 52, never 38, for any module other than 0.
        EXPECT_EQ(unit.CommandCodes(), module == 0 ? std::vector<int>{} : std::vector<int>{52}) << module;
    }
}

TEST_F(ModuleCommOnSimulator, NewSlaveNumberMovesTheModule) {
    ModuleCommSettings::Reading reading = comm.Read(1);
    ASSERT_TRUE(reading.settable);
    ModuleCommFields moved = reading.fields;
    moved.slave = 9;
    moved.acknowledgement = 1;
    unit.sim.ClearRequests();
    ASSERT_EQ(comm.Store(1, 1, moved, true), 0);
    const std::vector<Heard> written = heard();
    ASSERT_EQ(written.size(), 2u);
    // The settings block is written first; command 39 follows, with module 1 in the high byte of
    // its first word.
    EXPECT_EQ(written[0], (Heard{16, 4, 5, {1, 254, 0, 9, 0}}));
    EXPECT_EQ(written[1], (Heard{16, 3, 3, {39 + 256 * 1, 0x0300, 1}}));

    reading = comm.Read(9);
    EXPECT_EQ(reading.type, 1);
    EXPECT_EQ(reading.fields, moved);
    // After the move the module is found at 9 and no longer at 1.
    EXPECT_EQ(comm.Read(1).type, 0);
    EXPECT_TRUE(comm.SlaveAnswers(2, 9));
    EXPECT_FALSE(comm.SlaveAnswers(2, 1));
}

TEST_F(ModuleCommOnSimulator, WordsOutsideTheListsAreWrittenBackAsRead) {
    ModuleSettings earlier;
    // 250 is not among the codes of the speed table, yet it comes back unchanged.
    earlier.speedCode = 250;  // no speed of the list
    earlier.reserved = 0x1234;
    unit.sim.WithUnit([&](VigilUnit& u) { u.Bus().SetSettings(2, earlier); });
    ModuleCommSettings::Reading reading = comm.Read(2);
    ASSERT_TRUE(reading.settable);
    EXPECT_EQ(reading.fields, (ModuleCommFields{0, 250, 0x1234, 2, 0}));
    reading.fields.busController = 3;
    unit.sim.ClearRequests();
    ASSERT_EQ(comm.Store(2, 2, reading.fields, true), 0);
    EXPECT_EQ(heard().at(0), (Heard{16, 4, 5, {0, 250, 0x1234, 2, 3}}));
    EXPECT_EQ(comm.Read(2).fields, (ModuleCommFields{0, 250, 0x1234, 2, 3}));
}

TEST_F(ModuleCommOnSimulator, SlaveNumberTakenByAnotherModule) {
    EXPECT_TRUE(comm.SlaveAnswers(1, 2));
    unit.sim.ClearRequests();
    // Asking whether the module's own number answers returns false without any exchange.
    EXPECT_FALSE(comm.SlaveAnswers(1, 1));  // itself: no exchange at all
    EXPECT_TRUE(unit.sim.Requests().empty());
    // No module answers at 40.
    EXPECT_FALSE(comm.SlaveAnswers(1, 40));
}

TEST_F(ModuleCommOnSimulator, FailuresOfTheWriteAndOfCommand39AreReported) {
    const ModuleCommFields fields = comm.Read(1).fields;

    // The settings block is not heard: command 39 is not sent.
    unit.sim.SetFault("silent,address=4,count=1");
    unit.sim.ClearCommands();
    EXPECT_EQ(comm.Store(1, 1, fields, true), eCommErrTimeOut);
    EXPECT_TRUE(unit.CommandCodes().empty());

    // Command 39 is not heard.
    unit.sim.SetFault("silent,address=3,count=1");
    EXPECT_EQ(comm.Store(1, 1, fields, true), eCommErrTimeOut);
    // A command the unit never heard is not among its command codes.
    EXPECT_TRUE(unit.CommandCodes().empty());

    // The unit never ends command 39.
    unit.sim.SetFault("busy-forever");
    // Command 39 is heard but never finishes, which is reported as busy rather than as a timeout.
    EXPECT_EQ(comm.Store(1, 1, fields, true), eCommErrBusy);
    // Cleared so that the fault does not outlive the test.
    unit.sim.ClearFaults();
}

}  // namespace
