// The simulator on a pseudo-terminal against an independent Modbus RTU master (libmodbus).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <modbus/modbus.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "ConfigMemory.h"
#include "VigilSimulator.h"

using namespace std::chrono_literals;
using W = std::vector<uint16_t>;

namespace {

// A libmodbus RTU master on the simulator's device.
class Master {
public:
    // Opens an 8N1 RTU context for the given unit with a 300 ms response timeout. If creation or
    // connect fails, ctx_ stays null and Connected() reports it; tests check Connected() before
    // using the master.
    Master(const std::string& device, int baud, int unit = 1) {
        ctx_ = modbus_new_rtu(device.c_str(), baud, 'N', 8, 1);
        if (ctx_ == nullptr)
            return;
        modbus_set_slave(ctx_, unit);
        modbus_set_response_timeout(ctx_, 0, 300000);
        if (modbus_connect(ctx_) != 0) {
            modbus_free(ctx_);
            ctx_ = nullptr;
        }
    }
    ~Master() {
        if (ctx_ == nullptr)
            return;
        modbus_close(ctx_);
        modbus_free(ctx_);
    }
    bool Connected() const { return ctx_ != nullptr; }

    // The values, or an empty vector with the error in Error().
    W Read(int address, int count) {
        W values(count);
        // libmodbus returns the number of registers read, or -1. errno then holds the cause: a
        // system code such as ETIMEDOUT or a libmodbus one such as EMBBADCRC.
        if (modbus_read_registers(ctx_, address, count, values.data()) != count) {
            error_ = errno;
            return {};
        }
        return values;
    }
    bool Write(int address, const W& values) {
        if (modbus_write_registers(ctx_, address, static_cast<int>(values.size()), values.data()) !=
            static_cast<int>(values.size())) {
            error_ = errno;
            return false;
        }
        return true;
    }
    bool Command(uint8_t code, uint8_t p1 = 0, uint8_t p2 = 0, uint8_t p3 = 0) {
        // A command is six bytes written at register 3 as the three words of UnitCommand::Words().
        // From here the last two bytes are always zero.
        return Write(3, UnitCommand{code, p1, p2, p3, 0, 0}.Words());
    }
    int Error() const { return error_; }
    modbus_t* Context() { return ctx_; }

private:
    modbus_t* ctx_ = nullptr;
    int error_ = 0;
};

class SimulatorPeer : public ::testing::Test {
protected:
    void SetUp() override {
        // StartPty returns the path of the pseudo-terminal the simulator serves; the master opens
        // that path at 9600 bauds.
        device_ = sim_.StartPty();
        master_ = std::make_unique<Master>(device_, 9600);
        ASSERT_TRUE(master_->Connected()) << modbus_strerror(errno);
    }

    VigilSimulator sim_;
    std::string device_;
    std::unique_ptr<Master> master_;
};

TEST_F(SimulatorPeer, ReadsBlocksAtTheirOwnStart) {
    const W status = master_->Read(1, 2);
    ASSERT_EQ(status.size(), 2u) << modbus_strerror(master_->Error());
    // Before any command, and with no events, the first status word has only bit 14 set.
    EXPECT_EQ(status[0], 0x4000);
    // Blocks are keyed by start and count. Here 4107 with 5 words is the version and 4106 with 6
    // words is the clock, even though their ranges overlap.
    EXPECT_EQ(master_->Read(4107, 5), (W{3, 12, 15, 6, 2007}));
    const W clock = master_->Read(4106, 6);
    ASSERT_EQ(clock.size(), 6u);
    EXPECT_GE(clock[0], 2020);
    // The block at 4109 holds one word per module, so index 1 is the configured type of module 2.
    EXPECT_EQ(master_->Read(4109, 64)[1], 2);
    // The status block of module m starts at 4608 + m - 1 and its first word is the module number,
    // so this reads module 64.
    EXPECT_EQ(master_->Read(4608 + 63, 27)[0], 64);
}

TEST_F(SimulatorPeer, WrittenBlocksReadBackUnderTheirKeyOnly) {
    ASSERT_TRUE(master_->Write(0x2000, {0x1234, 0xFFFF, 7})) << modbus_strerror(master_->Error());
    EXPECT_EQ(master_->Read(0x2000, 3), (W{0x1234, 0xFFFF, 7}));
    // Same start but a different count is another key, which was never written, so it reads as
    // zeros.
    EXPECT_EQ(master_->Read(0x2000, 2), (W{0, 0}));
    // The simulator's own ReadBlock sees what the master wrote.
    EXPECT_EQ(sim_.ReadBlock(0x2000, 3), (W{0x1234, 0xFFFF, 7}));
}

TEST_F(SimulatorPeer, CommandShowsBusyForTwoStatusPollsThenIdle) {
    ASSERT_TRUE(master_->Command(51));
    std::vector<bool> busy;
    // Bit 13 is busy. Each status read uses up one busy poll, so with two polls the first two
    // reads are busy and the rest are not.
    for (int poll = 0; poll < 4; ++poll) busy.push_back(master_->Read(1, 2).at(0) & 0x2000);
    EXPECT_EQ(busy, (std::vector<bool>{true, true, false, false}));
    // Commands() records each command received; here that is only the one written above.
    ASSERT_EQ(sim_.Commands().size(), 1u);
    EXPECT_EQ(sim_.Commands()[0].code, 51);
}

TEST_F(SimulatorPeer, ConfigurationWrittenBetweenFortyAndFiftyThreeShowsInTheMaps) {
    // Only objects written between command 40 and command 53 show in the maps and the mask.
    ASSERT_TRUE(master_->Command(40));
    ASSERT_TRUE(master_->Write(ConfigMemory::kLibraryTexts + 3, W(6, 0x4141)));
    ASSERT_TRUE(master_->Write(ConfigMemory::kScribes + 24 + 3, W(33, 0x40)));
    ASSERT_TRUE(master_->Write(ConfigMemory::kMirrors + 2, W(20, 0x2304)));
    ASSERT_TRUE(master_->Command(53));
    // 0x1002 is the text mask. Text 3 sets bit 3 of the first word, which gives 0x0008.
    EXPECT_EQ(master_->Read(0x1002, 2), (W{0x0008, 0}));
    // 0x1001 is the scribe map, one bit per channel at 24m + c. Module 1 channel 3 is bit 27,
    // which is bit 11 of word 1, so the word reads 0x0800.
    EXPECT_EQ(master_->Read(0x1001, 96).at(1), 0x0800);
    // 0x1000 is the mirror map. Module 0 channel 2 is bit 2 of word 0.
    EXPECT_EQ(master_->Read(0x1000, 96).at(0), 0x0004);
    EXPECT_EQ(master_->Read(ConfigMemory::kScribes + 24 + 3, 33), W(33, 0x40));
}

TEST_F(SimulatorPeer, EventsAreReadInBlocksAndMarkedReceived) {
    // Channels run from 1 to 24 here, so the 25th event takes channel 1 again.
    for (int c = 1; c <= 25; ++c) sim_.AddEvent(2, c > 24 ? 1 : c, 0xF2);
    const W status = master_->Read(1, 2);
    // The low byte of the first status word is the number of stored events.
    ASSERT_EQ(status.at(0) & 0xFF, 25);
    const W first = master_->Read(256, 120);
    // Events are six words each from 256, and a read may begin at any event: 256 + 20 starts at
    // event 20 (counting from 0), which is on channel 21.
    const W rest = master_->Read(256 + 20, 30);
    ASSERT_EQ(first.size(), 120u);
    ASSERT_EQ(rest.size(), 30u);
    // The second word of an event puts the code in the high byte and the channel in the low byte:
    // 0xF2 and channel 1 give 0xF201.
    EXPECT_EQ(first[1], 0xF201);
    EXPECT_EQ(rest[1], 0xF215);  // event 20: channel 21
    // Command 34 with 25 marks the first 25 events as received. The flag is the high byte of each
    // event's sixth word.
    ASSERT_TRUE(master_->Command(34, 25));
    EXPECT_EQ(master_->Read(256 + 24, 6).at(5) >> 8, 1);
    // Marking changes the second status word.
    EXPECT_NE(master_->Read(1, 2).at(1), status[1]);
}

TEST_F(SimulatorPeer, FaultsShowAsTheMasterSeesThem) {
    // A fault is given as text. count=1 limits it to one request, so the next read is answered
    // again.
    sim_.SetFault("silent,count=1");
    EXPECT_TRUE(master_->Read(1, 2).empty());
    EXPECT_EQ(master_->Error(), ETIMEDOUT);
    EXPECT_EQ(master_->Read(1, 2).size(), 2u);

    sim_.SetFault("badcrc,count=1");
    EXPECT_TRUE(master_->Read(1, 2).empty());
    EXPECT_EQ(master_->Error(), EMBBADCRC);

    sim_.SetFault("busy-forever");
    // busy-forever keeps bit 13 set on every poll until ClearFaults.
    for (int poll = 0; poll < 3; ++poll) EXPECT_TRUE(master_->Read(1, 2).at(0) & 0x2000);
    sim_.ClearFaults();
    EXPECT_FALSE(master_->Read(1, 2).at(0) & 0x2000);

    uint16_t values[2];
    // Function 4 is not served; the unit answers with an illegal-function exception, which
    // libmodbus reports as EMBXILFUN.
    EXPECT_EQ(modbus_read_input_registers(master_->Context(), 1, 2, values), -1);
    EXPECT_EQ(errno, EMBXILFUN);
}

TEST_F(SimulatorPeer, AnotherUnitNumberGetsNoAnswer) {
    // A second master on the same terminal addresses unit 2. The simulator does not answer and
    // records the request as OtherUnit.
    Master other(device_, 9600, 2);
    ASSERT_TRUE(other.Connected());
    EXPECT_TRUE(other.Read(1, 2).empty());
    EXPECT_EQ(other.Error(), ETIMEDOUT);
    ASSERT_FALSE(sim_.Requests().empty());
    EXPECT_EQ(sim_.Requests().back().outcome, SimRequest::Outcome::OtherUnit);
}

TEST_F(SimulatorPeer, ScenarioStoresEventsAsTimeGoesOn) {
    std::istringstream text(
        "at 50ms event module=1 channel=4 state=1\nat 100ms lamp module=1 channel=5 code=3\n");
    sim_.PlayScenario(Scenario::Parse(text));
    W status;
    // The scenario's steps come 50 ms and 100 ms after PlayScenario. The loop polls up to 100
    // times, 20 ms apart (about 2 s), until both the event and the lamp are there.
    for (int tries = 0; tries < 100; ++tries) {
        status = master_->Read(1, 2);
        if (!status.empty() && (status[0] & 0xFF) == 1 && sim_.Lamp(1, 5) == 3)
            break;
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(status.at(0) & 0xFF, 1);
    const W block = master_->Read(4608, 27);
    ASSERT_EQ(block.size(), 27u);
    EXPECT_EQ(block[3], 0x0200);  // channel 4 (index 3, odd: high byte) flashing
    EXPECT_EQ(block[4], 0x0003);  // channel 5 (index 4, even: low byte) fast blink
}

TEST_F(SimulatorPeer, PacedRepliesTakeAtLeastTheirWireTime) {
    sim_.SetPace(true);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(master_->Read(1, 125).size(), 125u);
    // 8 request bytes and 255 reply bytes of 10 bits at 9600 bauds: about 274 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
}

// The paced unit counts the bits of a character as the master set its side of the line.
TEST(SimLineFraming, CharacterBitsFollowTheMastersSettings) {
    // The test opens the far end of the simulator's pseudo-terminal by its path and sets the line
    // the way a master would.
    SimLine line = SimLine::OpenPty();
    const int fd = ::open(line.Path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    ::cfmakeraw(&t);
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    // cfmakeraw gives 8 data bits with no parity; with one start bit and one stop bit that makes
    // 10 bits.
    EXPECT_EQ(line.CharBits(), 10);
    t.c_cflag |= CSTOPB;
    ASSERT_EQ(::tcsetattr(fd, TCSANOW, &t), 0);
    // CSTOPB adds a second stop bit, which makes 11.
    EXPECT_EQ(line.CharBits(), 11);
    ::close(fd);
}

TEST(SimulatorPeerSpeed, AfterCommandFiftyThreeTheUnitAnswersOnlyAtTheNewSpeed) {
    VigilSimulator::Options options;
    // followSpeed makes command 53 move the line to the configured supervision speed.
    options.followSpeed = true;
    VigilSimulator sim(options);
    const std::string device = sim.StartPty();
    {
        Master master(device, 9600);
        ASSERT_TRUE(master.Connected());
        ASSERT_TRUE(master.Write(ConfigMemory::kSupervisionSpeed, {15}));
        ASSERT_TRUE(master.Command(53));
        // Once command 53 is handled the unit is at 19200, so the 9600 master gets no answer.
        EXPECT_TRUE(master.Read(1, 2).empty());
    }
    EXPECT_EQ(sim.Baud(), 19200);
    Master faster(device, 19200);
    ASSERT_TRUE(faster.Connected());
    EXPECT_EQ(faster.Read(1, 2).size(), 2u);
}

TEST(SimulatorPeerSpeed, ASpeedTheLineCannotRunAtLeavesTheUnitAtItsSpeed) {
    VigilSimulator::Options options;
    options.followSpeed = true;
    VigilSimulator sim(options);
    Master master(sim.StartPty(), 9600);
    ASSERT_TRUE(master.Connected());
    ASSERT_TRUE(master.Write(ConfigMemory::kSupervisionSpeed, {13}));  // 7200 bauds
    ASSERT_TRUE(master.Command(53));
    // There is no line setting for 7200, so the unit stays at 9600 and keeps answering.
    EXPECT_EQ(master.Read(1, 2).size(), 2u);
    EXPECT_EQ(sim.Baud(), 9600);
}

TEST(SimulatorSpeed, WriteBlockFollowsTheSpeedLikeAMasterWrite) {
    VigilSimulator::Options options;
    options.followSpeed = true;
    VigilSimulator sim(options);
    sim.WriteBlock(ConfigMemory::kSupervisionSpeed, {17});  // 56000 bauds: no line setting for it
    sim.WriteBlock(3, UnitCommand{53}.Words());
    EXPECT_EQ(sim.Baud(), 9600);
    sim.WriteBlock(ConfigMemory::kSupervisionSpeed, {15});
    sim.WriteBlock(3, UnitCommand{53}.Words());
    EXPECT_EQ(sim.Baud(), 19200);
}

TEST(SimulatorPeerLifecycle, StopsAndServesAgainOnANewTerminal) {
    VigilSimulator sim;
    const std::string first = sim.StartPty();
    EXPECT_TRUE(sim.Running());
    // After Stop, StartPty serves again on a newly returned terminal path.
    sim.Stop();
    EXPECT_FALSE(sim.Running());
    const std::string second = sim.StartPty();
    Master master(second, 9600);
    ASSERT_TRUE(master.Connected());
    EXPECT_EQ(master.Read(1, 2).size(), 2u);
}

// socat joining two pseudo-terminals, the way a null-modem cable joins two serial ports.
class SocatPair {
public:
    SocatPair() {
        // The link names carry the process id, so concurrent runs do not share paths.
        const std::string base = "/tmp/vigil-sim-" + std::to_string(getpid());
        a_ = base + "-a";
        b_ = base + "-b";
        // The child becomes socat. If exec fails it exits with 127, the links never appear, and
        // Ready() reports that.
        pid_ = fork();
        if (pid_ == 0) {
            const std::string left = "pty,raw,echo=0,link=" + a_, right = "pty,raw,echo=0,link=" + b_;
            execlp("socat", "socat", left.c_str(), right.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Waits up to 200 × 10 ms, about 2 s, for both links to exist.
        for (int tries = 0; tries < 200 && !(std::filesystem::exists(a_) && std::filesystem::exists(b_));
             ++tries)
            std::this_thread::sleep_for(10ms);
    }
    ~SocatPair() {
        if (pid_ <= 0)
            return;
        // SIGTERM followed by waitpid reaps socat, so no zombie child is left.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool Ready() const { return std::filesystem::exists(a_) && std::filesystem::exists(b_); }
    const std::string& A() const { return a_; }
    const std::string& B() const { return b_; }

private:
    pid_t pid_ = -1;
    std::string a_, b_;
};

TEST(SimulatorPeerDevice, ServesASerialDeviceThroughSocat) {
    SocatPair pair;
    if (!pair.Ready())
        GTEST_SKIP() << "socat is not available";
    VigilSimulator sim;
    // The simulator opens one end as a plain serial device at 19200, and the master uses the other
    // end.
    sim.StartOnDevice(pair.A(), 19200);
    EXPECT_EQ(sim.DevicePath(), pair.A());
    Master master(pair.B(), 19200);
    ASSERT_TRUE(master.Connected());
    EXPECT_EQ(master.Read(4107, 5), (W{3, 12, 15, 6, 2007}));
    ASSERT_TRUE(master.Write(0x2000, {9}));
    EXPECT_EQ(master.Read(0x2000, 1), W{9});
}

}  // namespace
