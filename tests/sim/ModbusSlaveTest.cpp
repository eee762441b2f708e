/*
 * Checks ModbusSlave, which takes one whole request frame, answers it from a VigilUnit, returns
 * the reply bytes with a delay and logs each request. Table-driven cases cover normal answers,
 * exception replies and silence. Further tests cover damaged frames, the request log and its
 * limit, the injected faults of its FaultSet, silent periods, paced timing, bit flips and
 * following a new line speed. The unit runs on a ManualClock and requests are stamped with now_,
 * so each result depends only on the bytes sent.
 */
#include <gtest/gtest.h>

#include "ConfigMemory.h"
#include "ModbusSlave.h"
#include "SimTestSupport.h"

using namespace simtest;
using namespace std::chrono_literals;

namespace {

class ModbusSlaveTest : public ::testing::Test {
protected:
    ModbusSlaveTest()
        : unit_(VigilUnit::Settings{}, clock_.Source()), slave_(unit_, ModbusSlave::Settings{}) {}

    // Returns only the reply bytes; tests that need the delay or the new speed call Handle
    // directly.
    Bytes Send(const Bytes& frame) { return slave_.Handle(frame, now_).bytes; }

    ManualClock clock_;
    VigilUnit unit_;
    ModbusSlave slave_;
    ModbusSlave::Clock::time_point now_ = ModbusSlave::Clock::now();
};

struct FrameCase {
    const char* name;
    const char* request;  // without CRC
    const char* reply;    // without CRC; empty: no reply at all
};

// Each reply holds the request's unit, the function code and the data. Exceptions answer with the
// function code plus 0x80 and a one-byte code, as Modbus does: 03 becomes 83 and 10 becomes 90.
const FrameCase kFrames[] = {
    {"StatusOfAnIdlePollingUnit", "01 03 00 01 00 02", "01 03 04 40 00 00 00"},
    {"VersionBlock", "01 03 10 0B 00 05", "01 03 0A 00 03 00 0C 00 0F 00 06 07 D7"},
    {"UnknownBlockReadsZeros", "01 03 20 00 00 03", "01 03 06 00 00 00 00 00 00"},
    {"WriteOfAnUnknownBlockIsEchoed", "01 10 20 00 00 02 04 12 34 56 78", "01 10 20 00 00 02"},
    {"FunctionFourIsIllegal", "01 04 00 01 00 02", "01 84 01"},
    {"FunctionSixIsIllegal", "01 06 00 01 00 05", "01 86 01"},
    {"ReadOfNoRegisterIsAnIllegalValue", "01 03 00 01 00 00", "01 83 03"},
    {"ReadOf126RegistersIsAnIllegalValue", "01 03 00 01 00 7E", "01 83 03"},
    {"WriteWithAWrongByteCountIsAnIllegalValue", "01 10 20 00 00 02 03 12 34 56", "01 90 03"},
    {"StatusBlockCannotBeWritten", "01 10 00 01 00 02 04 00 00 00 00", "01 90 02"},
    {"ClockRefusesThe31stOfFebruary", "01 10 10 0A 00 06 0C 07 D4 00 02 00 1F 00 00 00 00 00 00", "01 90 03"},
    {"AnotherUnitGetsSilence", "02 03 00 01 00 02", ""},
    {"BroadcastGetsSilence", "00 10 20 00 00 01 02 00 01", ""},
};

class FrameTable : public ModbusSlaveTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTable, AnswersAsAModbusSlave) {
    const FrameCase& c = GetParam();
    // An empty reply text means silence, so the expected bytes stay empty instead of becoming a
    // bare CRC.
    const Bytes expected = *c.reply ? WithCrc(Hex(c.reply)) : Bytes{};
    EXPECT_EQ(ToHex(Send(WithCrc(Hex(c.request)))), ToHex(expected));
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameTable, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModbusSlaveTest, FramesWithABadCrcOrTooShortGetSilenceAndAreCounted) {
    Bytes damaged = ReadRequest(1, 1, 2);
    // Flipping one bit of the last CRC byte is enough to make the frame bad.
    damaged.back() ^= 0x01;
    EXPECT_TRUE(Send(damaged).empty());
    EXPECT_TRUE(Send(Hex("01 03")).empty());
    // The damaged frame and the two-byte one both count as CRC errors and neither counts as a
    // request, but both are logged.
    EXPECT_EQ(unit_.Counters().crcErrors, 2u);
    EXPECT_EQ(unit_.Counters().requests, 0u);
    ASSERT_EQ(slave_.Log().size(), 2u);
    EXPECT_EQ(slave_.Log()[0].outcome, SimRequest::Outcome::BadFrame);
}

TEST_F(ModbusSlaveTest, ADamagedWriteIsNotCarriedOut) {
    Bytes damaged = WriteRequest(1, 0x2000, {7});
    // Flips a bit in the low CRC byte, so the write data are intact but the frame is rejected and
    // nothing is stored at 0x2000.
    damaged[damaged.size() - 2] ^= 0x10;
    Send(damaged);
    EXPECT_FALSE(unit_.Memory().Contains(0x2000, 1));
}

TEST_F(ModbusSlaveTest, LogKeepsFunctionAddressCountAndValues) {
    Send(WriteRequest(1, 3, {0x0122, 0, 0}));  // command 34 with parameter 1
    Send(ReadRequest(1, 1, 2));
    // Unit 9 is not this slave, so the request is logged as OtherUnit and gets no answer.
    Send(ReadRequest(9, 1, 2));
    ASSERT_EQ(slave_.Log().size(), 3u);
    const SimRequest& write = slave_.Log()[0];
    EXPECT_EQ(write.function, 16);
    EXPECT_EQ(write.address, 3);
    EXPECT_EQ(write.count, 3);
    EXPECT_EQ(write.values, (std::vector<uint16_t>{0x0122, 0, 0}));
    // A read logs the values it returned, here two words.
    EXPECT_EQ(slave_.Log()[1].values.size(), 2u);
    EXPECT_EQ(slave_.Log()[2].outcome, SimRequest::Outcome::OtherUnit);
    EXPECT_EQ(DescribeRequest(write), "unit 1 function 16 at 3 count 3 command 34 (1 0 0 0 0) -> answered");
    ASSERT_EQ(unit_.CommandLog().size(), 1u);
    // The write to register 3 is decoded into one UnitCommand with code 34 and parameter 1.
    EXPECT_EQ(unit_.CommandLog()[0], (UnitCommand{34, 1, 0, 0, 0, 0}));
}

TEST_F(ModbusSlaveTest, LogDropsTheOldestBeyondItsLimit) {
    ModbusSlave::Settings settings;
    settings.logLimit = 2;
    ModbusSlave slave(unit_, settings);
    // With a limit of 2, the third read pushes out the first, so the log starts at address 11.
    for (uint16_t address : {10, 11, 12}) slave.Handle(ReadRequest(1, address, 1), now_);
    ASSERT_EQ(slave.Log().size(), 2u);
    EXPECT_EQ(slave.Log().front().address, 11);
}

struct FaultCase {
    const char* fault;
    const char* request;                          // without CRC
    std::function<Bytes(const Bytes&)> expected;  // from the normal reply
    std::chrono::milliseconds delay;
};

// This is the normal reply to the status read at 1 for 2 registers, used as a reference by several
// tests.
Bytes StatusReply() {
    return WithCrc(Hex("01 03 04 40 00 00 00"));
}

class FaultTable : public ModbusSlaveTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultTable, SpoilsTheReplyAsAsked) {
    const FaultCase& c = GetParam();
    const Bytes request = WithCrc(Hex(c.request));
    ModbusSlave clean(unit_, ModbusSlave::Settings{});
    // For function 3 the reference is the fixed status reply. Any other request gets what a
    // fault-free slave on the same unit replies.
    const Bytes normal = request[1] == 3 ? StatusReply() : clean.Handle(request, now_).bytes;

    slave_.Faults().Set(SimFault::Parse(c.fault));
    const SlaveReply reply = slave_.Handle(request, now_);
    EXPECT_EQ(ToHex(reply.bytes), ToHex(c.expected(normal)));
    EXPECT_EQ(reply.delay, c.delay);
    ASSERT_FALSE(slave_.Log().empty());
    // Each log entry records the faults applied to its reply, here exactly one.
    EXPECT_EQ(slave_.Log().back().faults.size(), 1u);
}

// late keeps the bytes and sets only the delay. truncate cuts bytes from the end, and truncate:99,
// longer than the reply, leaves nothing. overlong appends zeros, garbage puts 0xA5 bytes in front
// and badcrc inverts the last byte. The echo faults raise the written address or quantity by one
// in the reply.
const FaultCase kFaults[] = {
    {"silent", "01 03 00 01 00 02", [](const Bytes&) { return Bytes{}; }, 0ms},
    {"late:40", "01 03 00 01 00 02", [](const Bytes& r) { return r; }, 40ms},
    {"truncate:2", "01 03 00 01 00 02", [](const Bytes& r) { return Bytes(r.begin(), r.end() - 2); }, 0ms},
    {"truncate:99", "01 03 00 01 00 02", [](const Bytes&) { return Bytes{}; }, 0ms},
    {"overlong:3", "01 03 00 01 00 02",
     [](const Bytes& r) {
         Bytes b = r;
         b.insert(b.end(), 3, 0);
         return b;
     },
     0ms},
    {"badcrc", "01 03 00 01 00 02",
     [](const Bytes& r) {
         Bytes b = r;
         b.back() ^= 0xFF;
         return b;
     },
     0ms},
    {"garbage:2", "01 03 00 01 00 02",
     [](const Bytes& r) {
         Bytes b = r;
         b.insert(b.begin(), 2, 0xA5);
         return b;
     },
     0ms},
    {"busy-forever", "01 03 00 01 00 02", [](const Bytes&) { return WithCrc(Hex("01 03 04 60 00 00 00")); },
     0ms},
    {"echo-address", "01 10 20 00 00 02 04 00 01 00 02",
     [](const Bytes&) { return WithCrc(Hex("01 10 20 01 00 02")); }, 0ms},
    {"echo-quantity", "01 10 20 00 00 02 04 00 01 00 02",
     [](const Bytes&) { return WithCrc(Hex("01 10 20 00 00 03")); }, 0ms},
};

INSTANTIATE_TEST_SUITE_P(Faults, FaultTable, ::testing::ValuesIn(kFaults), [](const auto& info) {
    // Test names may hold only letters, digits and underscores, so "late:40" becomes "late_40".
    std::string name = info.param.fault;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST_F(ModbusSlaveTest, SilentFaultMeansTheRequestIsNotCarriedOut) {
    slave_.Faults().Set(SimFault::Parse("silent"));
    EXPECT_TRUE(Send(WriteRequest(1, 0x2000, {5})).empty());
    // A silenced write is also not carried out, and the log says Silenced.
    EXPECT_FALSE(unit_.Memory().Contains(0x2000, 1));
    EXPECT_EQ(slave_.Log().back().outcome, SimRequest::Outcome::Silenced);
}

TEST_F(ModbusSlaveTest, CountedFaultLastsForItsRequestsOnly) {
    slave_.Faults().Set(SimFault::Parse("silent,count=2"));
    EXPECT_TRUE(Send(ReadRequest(1, 1, 2)).empty());
    EXPECT_TRUE(Send(ReadRequest(1, 1, 2)).empty());
    EXPECT_FALSE(Send(ReadRequest(1, 1, 2)).empty());
    // After its two requests the fault is removed from the set.
    EXPECT_TRUE(slave_.Faults().All().empty());
}

TEST_F(ModbusSlaveTest, FaultAtAnAddressSparesTheOthers) {
    slave_.Faults().Set(SimFault::Parse("silent,address=4106"));
    EXPECT_FALSE(Send(ReadRequest(1, 1, 2)).empty());
    EXPECT_TRUE(Send(ReadRequest(1, 4106, 6)).empty());
    // The fault matches by start address: a read at 4107 lies inside 4106..4111 yet is answered.
    EXPECT_FALSE(Send(ReadRequest(1, 4107, 5)).empty());
}

TEST_F(ModbusSlaveTest, WriteEchoFaultIsNeitherAppliedToReadsNorUsedUpByThem) {
    slave_.Faults().Set(SimFault::Parse("echo-address,count=1"));
    // The read is answered normally and does not use up the single count, which the first write
    // then takes.
    EXPECT_EQ(Send(ReadRequest(1, 1, 2)), StatusReply());
    EXPECT_EQ(ToHex(Send(WriteRequest(1, 0x2000, {1}))), ToHex(WithCrc(Hex("01 10 20 01 00 01"))));
    EXPECT_EQ(ToHex(Send(WriteRequest(1, 0x2000, {1}))), ToHex(WithCrc(Hex("01 10 20 00 00 01"))));
}

TEST_F(ModbusSlaveTest, SilentPeriodEndsAtItsTime) {
    slave_.SilenceUntil(now_ + 1s);
    EXPECT_TRUE(Send(ReadRequest(1, 1, 2)).empty());
    // At exactly the end time the slave answers again, so the end time is not part of the silent
    // period.
    EXPECT_FALSE(slave_.Handle(ReadRequest(1, 1, 2), now_ + 1s).bytes.empty());
}

// Paced, a reply waits for the request's characters, the 3.5-character silence that ends it, the
// turnaround and its own characters: 10 bits a character for 8N1, 11 with parity or two stop bits.
TEST_F(ModbusSlaveTest, PacingKeepsTheTimeOfAnHonestLine) {
    struct Case {
        int charBits;
        int baud;
    };
    for (const Case c : {Case{10, 9600}, Case{11, 9600}, Case{11, 19200}}) {
        ModbusSlave::Settings settings;
        settings.baud = c.baud;
        settings.charBits = c.charBits;
        ModbusSlave slave(unit_, settings);
        slave.SetPace(true, 5ms);
        // 8 request bytes, 3.5 characters of silence, 9 reply bytes.
        const auto bitTime = std::chrono::duration<double, std::micro>(1e6 / c.baud);
        // For 10 bits at 9600 baud a bit is about 104.17 µs, so 20.5 characters take about 21354
        // µs; with the 5 ms turnaround that is about 26354 µs.
        const auto expected =
            5ms + std::chrono::duration_cast<std::chrono::microseconds>(bitTime * c.charBits * (8 + 3.5 + 9));
        const auto delay = slave.Handle(ReadRequest(1, 1, 2), now_).delay;
        // The delay may differ from the computed value by at most 3 counts, which allows for
        // rounding.
        EXPECT_NEAR(static_cast<double>(delay.count()), static_cast<double>(expected.count()), 3.0)
            << c.charBits << " bits at " << c.baud;
    }
    // 10 bits at 9600 baud take 1041.67 µs, cut down to 1041; 11 bits take 1145.8 µs, cut down to
    // 1145.
    EXPECT_EQ(ModbusSlave::WireTime(1, 9600), std::chrono::microseconds(1041));
    EXPECT_EQ(ModbusSlave::WireTime(1, 9600, 11), std::chrono::microseconds(1145));
    // 3.5 characters of 11 bits at 9600 baud take 4010.4 µs, cut down to 4010.
    EXPECT_EQ(ModbusSlave::FrameSilence(9600, 11), std::chrono::microseconds(4010));
}

TEST_F(ModbusSlaveTest, AFlippedBitSpoilsTheReplyWhichTheCrcGivesAway) {
    SimFault flip = SimFault::Parse("flip,seed=7");
    for (int i = 0; i < 20; ++i) {
        // Each round installs the flip with the next seed, so 20 different seeds are tried.
        slave_.Faults().Set(flip);
        flip.seed += 1;
        const std::vector<uint8_t> reply = Send(ReadRequest(1, 1, 2));
        ASSERT_EQ(reply.size(), StatusReply().size());
        int differentBits = 0;
        for (size_t b = 0; b < reply.size(); ++b)
            differentBits += __builtin_popcount(reply[b] ^ StatusReply()[b]);
        // Exactly one bit differs and the length is kept, so the reply's CRC no longer matches its
        // data.
        EXPECT_EQ(differentBits, 1);
    }
}

class SpeedFollowing : public ModbusSlaveTest {
protected:
    // Writes the speed position to the supervision speed word, then sends command 53 and returns
    // its reply.
    SlaveReply EndConfigurationAtSpeedPosition(ModbusSlave& slave, uint16_t position) {
        slave.Handle(WriteRequest(1, ConfigMemory::kSupervisionSpeed, {position}), now_);
        return slave.Handle(WriteRequest(1, 3, {53, 0, 0}), now_);
    }
};

TEST_F(SpeedFollowing, CommandFiftyThreeSwitchesToTheNewSupervisionSpeed) {
    ModbusSlave::Settings settings;
    settings.followSpeed = true;
    ModbusSlave slave(unit_, settings);
    const SlaveReply reply = EndConfigurationAtSpeedPosition(slave, 15);
    EXPECT_FALSE(reply.bytes.empty());  // the command itself is answered at the old speed
    // Position 15 gives 19200 baud, which the slave reports in the reply and takes as its own
    // speed.
    EXPECT_EQ(reply.newBaud, 19200);
    EXPECT_EQ(slave.Baud(), 19200);
    EXPECT_EQ(EndConfigurationAtSpeedPosition(slave, 15).newBaud, 0);  // unchanged speed
}

TEST_F(SpeedFollowing, IsOffByDefault) {
    EXPECT_EQ(EndConfigurationAtSpeedPosition(slave_, 15).newBaud, 0);
    // Without followSpeed the slave stays at 9600 baud.
    EXPECT_EQ(slave_.Baud(), 9600);
}

}  // namespace
