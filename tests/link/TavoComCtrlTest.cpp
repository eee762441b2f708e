/*
 * Tests TavoComCtrl, a link that reads and writes 16-bit registers of a unit over a serial port.
 * It runs on a ScriptedSerialPort whose replies come from a RegisterUnit or from a hook that a
 * test installs. Each request is unit, function, address and count bytes sealed with two check
 * bytes, and a reply is accepted only at its exact awaited length. The tests cover argument checks
 * made before sending, retries, the guard time owed after a failed attempt, properties, Abort from
 * the same or another thread, and Claim, which holds other threads' exchanges back.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "HexBytes.h"
#include "HexFunctions.h"
#include "RaisedNumber.h"
#include "RegisterUnit.h"
#include "RunTimeError.h"
#include "ScriptedSerialPort.h"
#include "TavoComCtrl.h"

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// A link on a scripted port, open, with short time-outs. The unit answers through `answer`, which
// is a well-behaved register unit until a test replaces it.
class LinkTest : public ::testing::Test {
protected:
    // The port's hook reaches answer through this. Because unit and answer are declared before
    // link, they are constructed before it and destroyed after it.
    LinkTest()
        : link(std::make_unique<ScriptedSerialPort>(
              [this](const Bytes& request) { return answer(request); })) {
        // The link owns the port; this pointer does not. The cast holds because the constructor
        // above made a ScriptedSerialPort.
        port = &static_cast<ScriptedSerialPort&>(link.Port());
        // Several tests below depend on this 60 ms time-out, for instance through the guard time
        // it sets.
        link.setTimeOut(60);
        link.setPortOpen(true);
    }

    // Returns a copy of every frame sent since the port was created or last cleared.
    std::vector<Bytes> sent() const { return port->sentFrames(); }

    RegisterUnit unit;
    // By default each request goes to unit. Tests that need silence, bad replies or side effects
    // replace this.
    std::function<Bytes(const Bytes&)> answer = [this](const Bytes& request) { return unit(request); };
    TavoComCtrl link;
    ScriptedSerialPort* port = nullptr;
};

}  // namespace

// --- argument checks ---------------------------------------------------------------------------

struct ArgumentCase {
    // The values are passed as given to ReadWords and WriteWords, and result is the code the call
    // must return.
    int16_t unit;
    int32_t address;
    int quantity;
    CommErrorConstants result;
};

class ArgumentChecks : public LinkTest, public ::testing::WithParamInterface<ArgumentCase> {};

// A valid case sends one read frame and resizes results to the quantity. A refused case sends
// nothing and leaves results at {42}.
TEST_P(ArgumentChecks, ReadSendsNothingOnABadArgument) {
    const ArgumentCase c = GetParam();
    std::vector<int32_t> results{42};
    EXPECT_EQ(link.ReadWords(c.unit, c.address, c.quantity, results), c.result);
    if (c.result == eCommErrNone) {
        ASSERT_EQ(sent().size(), 1u);
        // The frame is the unit, function 3, the address's high and low bytes, a zero high byte
        // and the quantity, then sealed. The high byte is 0 because every quantity here is below
        // 256.
        EXPECT_EQ(sent()[0], RegisterUnit::Sealed(
                                 {static_cast<uint8_t>(c.unit), 3, HexFunctions::HiByte(c.address),
                                  HexFunctions::LoByte(c.address), 0, static_cast<uint8_t>(c.quantity)}));
        EXPECT_EQ(results.size(), static_cast<size_t>(c.quantity));
    } else {
        EXPECT_TRUE(sent().empty());
        EXPECT_EQ(results, std::vector<int32_t>{42});
    }
}

TEST_P(ArgumentChecks, WriteSendsNothingOnABadArgument) {
    const ArgumentCase c = GetParam();
    std::vector<int32_t> values{7};
    EXPECT_EQ(link.WriteWords(c.unit, c.address, c.quantity, values), c.result);
    // For writes, only the number of frames and the unit byte are checked.
    EXPECT_EQ(sent().size(), c.result == eCommErrNone ? 1u : 0u);
    if (c.result == eCommErrNone) {
        EXPECT_EQ(sent()[0][0], static_cast<uint8_t>(c.unit));
    }
}

// The bounds the cases show are address 0 to 65535, quantity up to 125 and unit 0 to 64.
INSTANTIATE_TEST_SUITE_P(
    LinkTest, ArgumentChecks,
    ::testing::Values(ArgumentCase{1, 65535, 1, eCommErrNone}, ArgumentCase{1, 65536, 1, eCommErrBadAdrs},
                      ArgumentCase{1, -1, 1, eCommErrBadAdrs}, ArgumentCase{1, 0, 125, eCommErrNone},
                      ArgumentCase{1, 0, 126, eCommErrBadQty}, ArgumentCase{1, 0, -1, eCommErrBadQty},
                      ArgumentCase{64, 0, 1, eCommErrNone}, ArgumentCase{65, 0, 1, eCommErrBadSlave},
                      ArgumentCase{0, 0, 1, eCommErrNone},
                      // The checks run in this order: address, quantity, unit.
                      ArgumentCase{65, 65536, 126, eCommErrBadAdrs},
                      ArgumentCase{65, 0, 126, eCommErrBadQty}));

// A negative unit does not return a bad-unit code. Reads and writes alike raise error 6 before any
// frame leaves.
TEST_F(LinkTest, NegativeUnitNumberOverflowsAndSendsNothing) {
    std::vector<int32_t> values;
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.ReadWords(-1, 0, 1, values); }), 6);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.WriteWords(-1, 0, 1, values); }), 6);
    EXPECT_TRUE(sent().empty());
}

// --- reads ---------------------------------------------------------------------------------------

TEST_F(LinkTest, ExampleReadSendsTheDocumentedFrame) {
    // Reading two registers from address 1 sends 01 03 00 01 00 02 plus two check bytes. The words
    // come back in address order.
    unit.registers = {{1, 0x1234}, {2, 0x0042}};
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), eCommErrNone);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(ToHex(sent()[0]), "01 03 00 01 00 02 95 CB");
    EXPECT_EQ(results, (std::vector<int32_t>{0x1234, 0x42}));
}

TEST_F(LinkTest, RegistersComeBackAsSignedSixteenBitValues) {
    unit.registers = {{10, 0x8000}, {11, 0xFFFF}, {12, 0x7FFF}, {13, 0}};
    // results starts as 20 copies of 99 and ends holding exactly the 4 values read. Each register
    // is taken as signed, so 0x8000 gives -32768 and 0xFFFF gives -1.
    std::vector<int32_t> results(20, 99);
    EXPECT_EQ(link.ReadWords(1, 10, 4, results), eCommErrNone);
    EXPECT_EQ(results, (std::vector<int32_t>{-32768, -1, 32767, 0}));
}

// 125 is the largest quantity accepted. The last register, at 0x4000 + 124, holds 124 × 3 = 372.
TEST_F(LinkTest, FullBlockOf125Registers) {
    for (uint16_t i = 0; i < 125; ++i)
        unit.registers[static_cast<uint16_t>(0x4000 + i)] = static_cast<uint16_t>(i * 3);
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 0x4000, 125, results), eCommErrNone);
    ASSERT_EQ(results.size(), 125u);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[124], 372);
}

TEST_F(LinkTest, QuantityZeroAwaitsAFiveByteReply) {
    // The awaited reply length is 5 + 2 × quantity, so a read of no registers waits for 5 bytes
    // and leaves results empty.
    answer = [](const Bytes&) { return HexBytes("01 03 00 20 F0"); };
    std::vector<int32_t> results{1, 2};
    EXPECT_EQ(link.ReadWords(1, 0, 0, results), eCommErrNone);
    EXPECT_TRUE(results.empty());
}

struct ReplyLengthCase {
    const char* name;
    Bytes reply;
    CommErrorConstants result;
};

class ReplyLength : public LinkTest, public ::testing::WithParamInterface<ReplyLengthCase> {};

TEST_P(ReplyLength, OnlyExactlyTheAwaitedCountIsAReply) {
    const ReplyLengthCase c = GetParam();
    // Each attempt gets the same reply. With two attempts allowed, a rejected reply uses up both,
    // and results stay {42}.
    answer = [&](const Bytes&) { return c.reply; };
    link.setMaxRetry(2);
    std::vector<int32_t> results{42};
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), c.result) << c.name;
    if (c.result == eCommErrNone) {
        EXPECT_EQ(results, (std::vector<int32_t>{0x0102, 0x0304}));
        EXPECT_EQ(sent().size(), 1u);
    } else {
        EXPECT_EQ(results, std::vector<int32_t>{42}) << c.name;
        EXPECT_EQ(sent().size(), 2u) << "every attempt is made";
    }
}

// A read of two registers awaits 9 bytes. An 8-byte reply, a 10-byte reply with valid check bytes,
// and a 5-byte exception reply are all abnormal, and silence is a time-out.
INSTANTIATE_TEST_SUITE_P(
    LinkTest, ReplyLength,
    ::testing::Values(ReplyLengthCase{"nine", RegisterUnit::Sealed(HexBytes("01 03 04 01 02 03 04")),
                                      eCommErrNone},
                      ReplyLengthCase{"eight", HexBytes("01 03 04 01 02 03 04 00"), eCommErrAnormalReply},
                      ReplyLengthCase{"ten", RegisterUnit::Sealed(HexBytes("01 03 04 01 02 03 04 00")),
                                      eCommErrAnormalReply},
                      ReplyLengthCase{"exception", HexBytes("01 83 02 C0 F1"), eCommErrAnormalReply},
                      ReplyLengthCase{"none", Bytes{}, eCommErrTimeOut}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply that fails a check counts as a failed attempt, and the next attempt may still bring the
// right one. (The table of checks runs over a pseudo-terminal: LinkOverPtyTest.)
TEST_F(LinkTest, ARejectedReplyIsRetriedLikeAMissingOne) {
    unit.registers = {{1, 0x0102}, {2, 0x0304}};
    int calls = 0;
    answer = [&](const Bytes& request) {
        Bytes reply = unit(request);
        // The first reply's last check byte is flipped, so only the second attempt's reply is
        // accepted, after two requests.
        if (++calls == 1)
            reply.back() ^= 0x01;  // the first reply's CRC is wrong
        return reply;
    };
    link.setMaxRetry(2);
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), eCommErrNone);
    EXPECT_EQ(results, (std::vector<int32_t>{0x0102, 0x0304}));
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(LinkTest, AnExceptionReplyEndsTheAttemptWithoutWaitingForTheTimeOut) {
    // Even with valid check bytes, the exception reply is rejected as soon as it is complete. The
    // single attempt ends long before the 3000 ms time-out, and results keep their value.
    answer = [](const Bytes&) { return RegisterUnit::Sealed(HexBytes("01 83 02")); };
    link.setTimeOut(3000);
    std::vector<int32_t> results{7};
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), eCommErrAnormalReply);
    EXPECT_LT(Clock::now() - start, 1500ms);
    EXPECT_EQ(results, std::vector<int32_t>{7});
}

TEST_F(LinkTest, RetriesResendTheSameRequestUntilAnAnswer) {
    struct Case {
        int16_t maxRetry;
        int silentAttempts;
        CommErrorConstants result;
        size_t requests;
    };
    // maxRetry counts every attempt, not only the extra ones. With 3 allowed and one silent
    // attempt, 2 frames go out; with 2 allowed and two silent attempts, the read times out after 2
    // frames.
    for (const Case c :
         {Case{3, 99, eCommErrTimeOut, 3}, Case{1, 99, eCommErrTimeOut, 1}, Case{3, 1, eCommErrNone, 2},
          Case{3, 2, eCommErrNone, 3}, Case{2, 2, eCommErrTimeOut, 2}}) {
        int calls = 0;
        answer = [&](const Bytes& request) { return ++calls > c.silentAttempts ? unit(request) : Bytes{}; };
        // The fixture's port and link are shared by all the cases, so the sent frames are cleared
        // before each one.
        port->clearSent();
        link.setMaxRetry(c.maxRetry);
        std::vector<int32_t> results;
        EXPECT_EQ(link.ReadWords(1, 5, 1, results), c.result) << c.maxRetry << "/" << c.silentAttempts;
        const std::vector<Bytes> frames = sent();
        ASSERT_EQ(frames.size(), c.requests);
        // Every resend is the first request byte for byte.
        for (const Bytes& frame : frames) EXPECT_EQ(frame, frames[0]);
    }
}

// --- writes --------------------------------------------------------------------------------------

TEST_F(LinkTest, WriteStoresTheValuesAndSendsOneRequest) {
    std::vector<int32_t> values{0x1234, -2};
    link.setMaxRetry(3);
    EXPECT_EQ(link.WriteWords(1, 0x3000, 2, values), eCommErrNone);
    EXPECT_EQ(unit.registers[0x3000], 0x1234);
    // -2 travels as its 16-bit pattern, FFFE, and the unit stores that pattern.
    EXPECT_EQ(unit.registers[0x3001], 0xFFFE);
    ASSERT_EQ(sent().size(), 1u);
    const Bytes frame = sent()[0];
    // Without its check bytes, the frame is unit 1, function 0x10, address 3000, quantity 2, byte
    // count 4, then each value high byte first. A correct echo ends the write after one request,
    // even though 3 attempts are allowed.
    EXPECT_EQ(ToHex({frame.begin(), frame.end() - 2}), "01 10 30 00 00 02 04 12 34 FF FE");
}

TEST_F(LinkTest, WriteOfMinusOneAnd65535BothSendFFFF) {
    std::vector<int32_t> values{-1, 65535, -32768};
    EXPECT_EQ(link.WriteWords(1, 0, 3, values), eCommErrNone);
    const Bytes frame = sent().at(0);
    // The values start at offset 7, after the header. -1 and 65535 share FFFF, and -32768 is 8000.
    EXPECT_EQ(ToHex({frame.begin() + 7, frame.end() - 2}), "FF FF FF FF 80 00");
}

TEST_F(LinkTest, WriteOfAValueBeyond16BitsOverflowsAndSendsNothing) {
    // 65536 and -32769 lie just outside -32768 to 65535. Each raises error 6 and nothing is sent,
    // even though the first value is in range.
    for (int32_t bad : {65536, -32769}) {
        std::vector<int32_t> values{1, bad};
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.WriteWords(1, 0, 2, values); }), 6);
    }
    EXPECT_TRUE(sent().empty());
}

// WriteWords resizes the caller's vector to the quantity: the longer one is cut to two values and
// the shorter one is padded with zeros. From offset 4, the padded frame carries quantity 3, byte
// count 6, then 0007 0000 0000.
TEST_F(LinkTest, WriteResizesTheValuesToTheQuantity) {
    std::vector<int32_t> longer{1, 2, 3, 4};
    EXPECT_EQ(link.WriteWords(1, 0, 2, longer), eCommErrNone);
    EXPECT_EQ(longer, (std::vector<int32_t>{1, 2}));
    std::vector<int32_t> shorter{7};
    EXPECT_EQ(link.WriteWords(1, 0, 3, shorter), eCommErrNone);
    EXPECT_EQ(shorter, (std::vector<int32_t>{7, 0, 0}));
    const Bytes frame = sent().at(1);
    EXPECT_EQ(ToHex({frame.begin() + 4, frame.end() - 2}), "00 03 06 00 07 00 00 00 00");
}

TEST_F(LinkTest, WriteRepliesAreJudgedByLengthCrcAndEcho) {
    struct Case {
        const char* name;
        int32_t address;
        Bytes reply;
        CommErrorConstants result;
    };
    // A write reply must be 8 bytes with valid check bytes and must echo the request's address and
    // quantity; address 40000 echoes as 9C 40. Any other length or echo, a bad check, or an
    // exception is abnormal, and silence is a time-out.
    const Case cases[] = {
        {"echo", 0x0010, RegisterUnit::Sealed(HexBytes("01 10 00 10 00 02")), eCommErrNone},
        {"address 40000", 40000, RegisterUnit::Sealed(HexBytes("01 10 9C 40 00 02")), eCommErrNone},
        {"other quantity", 0x0010, RegisterUnit::Sealed(HexBytes("01 10 00 10 00 03")), eCommErrAnormalReply},
        {"other address", 0x0010, RegisterUnit::Sealed(HexBytes("01 10 00 11 00 02")), eCommErrAnormalReply},
        {"bad crc", 0x0010, HexBytes("01 10 00 10 00 02 00 00"), eCommErrAnormalReply},
        {"seven bytes", 0x0010, HexBytes("01 10 00 10 00 02 00"), eCommErrAnormalReply},
        {"nine bytes", 0x0010, RegisterUnit::Sealed(HexBytes("01 10 00 10 00 02 00")), eCommErrAnormalReply},
        {"exception", 0x0010, HexBytes("01 90 02 CD C1"), eCommErrAnormalReply},
        {"silence", 0x0010, Bytes{}, eCommErrTimeOut},
    };
    link.setMaxRetry(3);
    for (const Case& c : cases) {
        answer = [&](const Bytes&) { return c.reply; };
        port->clearSent();
        std::vector<int32_t> values{5, 6};
        EXPECT_EQ(link.WriteWords(1, c.address, 2, values), c.result) << c.name;
        // On failure, WriteWords makes every allowed attempt, as a read does. WriteWordsOnce sends
        // one request whatever comes back.
        EXPECT_EQ(sent().size(), c.result == eCommErrNone ? 1u : 3u) << c.name << ": retried like a read";
        port->clearSent();
        EXPECT_EQ(link.WriteWordsOnce(1, c.address, 2, values), c.result) << c.name;
        EXPECT_EQ(sent().size(), 1u) << c.name << ": written once";
    }
}

// --- guard time after a failed attempt ------------------------------------------------------------

TEST_F(LinkTest, GuardTimeIsTheTimeOutAndNeverLessThanThreeAndAHalfCharacters) {
    // The guard time is the larger of the time-out and 3.5 characters of line time, so a 60 ms
    // time-out gives 60 ms.
    link.setTimeOut(60);
    EXPECT_EQ(link.GuardTime(), 60ms);
    link.setTimeOut(0);
    link.Port().setSettings("9600,n,8,1");
    // Counts are microseconds, truncated. Thirty-five bits at 9600 bauds is 3645.8 µs. With even
    // parity a character is 11 bits, and 38.5 / 9600 s gives 4010.4 µs. Two stop bits also make 11
    // bits, and 38.5 / 19200 s gives 2005.2 µs.
    EXPECT_EQ(link.GuardTime().count(), 3645);  // 35 bits at 9600 bauds
    link.Port().setSettings("9600,e,8,1");
    EXPECT_EQ(link.GuardTime().count(), 4010);  // 11-bit characters
    link.Port().setSettings("19200,n,8,2");
    EXPECT_EQ(link.GuardTime().count(), 2005);
}

// A reply that comes after the time-out is thrown away with the quiet period it starts: the next
// request leaves only once the line has been quiet for the guard time.
TEST_F(LinkTest, AfterALateReplyTheNextRequestWaitsForAQuietLine) {
    unit.registers[1] = 0x0A0A;
    std::vector<Clock::time_point> sentAt;
    answer = [&](const Bytes& request) {
        sentAt.push_back(Clock::now());
        if (sentAt.size() == 1)
            port->feed(unit(request), 90ms);  // 30 ms after the 60 ms time-out
        return sentAt.size() == 1 ? Bytes{} : unit(request);
    };
    link.setMaxRetry(2);
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrNone);
    ASSERT_EQ(sentAt.size(), 2u);
    // The late reply keeps the line busy until 90 ms after the first request, and the retry then
    // also waits one quiet guard time of 60 ms. The late bytes are dropped, so the buffer ends
    // empty.
    EXPECT_GE(sentAt[1] - sentAt[0], 90ms + link.GuardTime());
    EXPECT_EQ(results, std::vector<int32_t>{0x0A0A});
    EXPECT_EQ(port->inBufferCount(), 0u);
}

TEST_F(LinkTest, ASuccessfulExchangeOwesNoGuardTime) {
    // Guard time follows only failed attempts, so five good reads finish far inside even one 2000
    // ms time-out.
    link.setTimeOut(2000);
    std::vector<int32_t> results;
    const auto start = Clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(link.ReadWords(1, 1, 1, results), eCommErrNone);
    EXPECT_LT(Clock::now() - start, 1000ms);
}

TEST_F(LinkTest, TheGuardTimeIsKeptBeforeThePortCloses) {
    answer = [&](const Bytes& request) {
        port->feed(unit(request), 100ms);  // late for the 60 ms time-out
        return Bytes{};
    };
    std::vector<int32_t> results;
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrTimeOut);
    // The read fails at 60 ms. Closing still waits for the late reply at 100 ms and one quiet
    // guard time after it.
    link.setPortOpen(false);
    EXPECT_GE(Clock::now() - start, 100ms + link.GuardTime());
}

TEST_F(LinkTest, ALineThatNeverFallsQuietIsGivenUp) {
    link.setTimeOut(20);
    answer = [&](const Bytes&) {
        // A byte arrives every 5 ms for a second, which never leaves the line quiet for the 20 ms
        // guard time.
        for (int i = 1; i <= 200; ++i) port->feed({0x55}, std::chrono::milliseconds(5 * i));
        return Bytes{};
    };
    std::vector<int32_t> results;
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrAnormalReply);
    link.setPortOpen(false);
    // The wait for quiet is bounded by about kMaxGuardPeriods guard periods. After that the read
    // gives up with an abnormal-reply code rather than outlasting the stream.
    EXPECT_LT(Clock::now() - start, 20ms + link.GuardTime() * (TavoComCtrl::kMaxGuardPeriods + 2));
}

// --- properties and host hooks ------------------------------------------------------------------

TEST(LinkProperties, CreatedWithTheDefaults) {
    // A new link starts on port 1 at 9600 bauds, with one attempt, a 1000 ms time-out and the port
    // closed.
    TavoComCtrl link(std::make_unique<ScriptedSerialPort>());
    const TavoComProperties p = link.WriteProperties();
    EXPECT_EQ(p.CommPort, 1);
    EXPECT_EQ(p.CommBauds, 9600);
    EXPECT_EQ(p.MaxRetry, 1);
    EXPECT_EQ(p.TimeOut, 1000);
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(LinkTest, TimeOutAndMaxRetrySetters) {
    // A negative time-out is stored as 0. A retry count of 0 or below is ignored, so 3 stays.
    // InitProperties brings the count back to its default of 1.
    link.setTimeOut(-5);
    EXPECT_EQ(link.TimeOut(), 0);
    link.setTimeOut(2000);
    EXPECT_EQ(link.TimeOut(), 2000);
    link.setMaxRetry(3);
    link.setMaxRetry(0);
    EXPECT_EQ(link.MaxRetry(), 3);
    link.setMaxRetry(-2);
    EXPECT_EQ(link.MaxRetry(), 3);
    link.InitProperties();
    EXPECT_EQ(link.MaxRetry(), 1);
}

TEST_F(LinkTest, CommPortKeepsTheOpenState) {
    // An open port is open again on the new number, and a closed port stays closed.
    link.setCommPort(2);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(link.CommPort(), 2);
    link.setPortOpen(false);
    link.setCommPort(3);
    EXPECT_FALSE(link.PortOpen());
    EXPECT_EQ(link.CommPort(), 3);
}

TEST_F(LinkTest, CommPortWithoutDeviceLeavesThePortClosedOnTheNewNumber) {
    // Number 9 has no device, so the open fails with 8002. The number is still taken, and the port
    // is left closed.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.setCommPort(9); }), 8002);
    EXPECT_EQ(link.CommPort(), 9);
    EXPECT_FALSE(link.PortOpen());
}

TEST_F(LinkTest, CommPortBelowOneIsRefusedAndThePortStaysAsItWas) {
    // Unlike 9, number 0 is refused before anything changes, so the link stays open on port 1.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.setCommPort(0); }), 8002);
    EXPECT_EQ(link.CommPort(), 1);
    EXPECT_TRUE(link.PortOpen());
}

TEST_F(LinkTest, CommBaudsChangesOnlyTheSpeedField) {
    struct Case {
        const char* before;
        bool open;
        const char* after;
    };
    // Only the speed is replaced. Parity letter, data bits, stop bits and open state are kept, so
    // "19200,E,7,2" becomes "4800,E,7,2".
    for (const Case c : {Case{"9600,n,8,1", true, "4800,n,8,1"}, Case{"9600,n,8,1", false, "4800,n,8,1"},
                         Case{"19200,E,7,2", true, "4800,E,7,2"}}) {
        link.setPortOpen(c.open);
        link.Port().setSettings(c.before);
        link.setCommBauds(4800);
        EXPECT_EQ(link.Port().settings(), c.after);
        EXPECT_EQ(link.CommBauds(), 4800);
        EXPECT_EQ(link.PortOpen(), c.open);
    }
}

TEST_F(LinkTest, PortOpenDoesNothingWhenTheStateIsTheSame) {
    // setPortOpen(true) on an open port does not call open, so the injected failure waits for the
    // reopen below, which then leaves the port closed.
    port->failNext(ScriptedSerialPort::Operation::Open, 8010);
    link.setPortOpen(true);  // already open: no second open, so no failure
    EXPECT_TRUE(link.PortOpen());
    link.setPortOpen(false);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.setPortOpen(true); }), 8010);
    EXPECT_FALSE(link.PortOpen());
}

TEST(LinkProperties, StoredPropertiesAreAppliedThroughTheSetters) {
    TavoComCtrl link(std::make_unique<ScriptedSerialPort>());
    link.setPortOpen(true);
    // The fields are CommPort, CommBauds, MaxRetry and TimeOut, as the later read-back shows. Each
    // goes through its setter: the open state is kept, a retry count of 0 is ignored, and -1
    // becomes 0.
    link.ReadProperties(TavoComProperties{4, 2400, 0, -1});
    EXPECT_EQ(link.CommPort(), 4);
    EXPECT_TRUE(link.PortOpen());
    EXPECT_EQ(link.Port().settings(), "2400,n,8,1");
    EXPECT_EQ(link.MaxRetry(), 1);  // 0 is ignored
    EXPECT_EQ(link.TimeOut(), 0);   // negative stored as 0
    link.ReadProperties(TavoComProperties{2, 1200, 3, 2000});
    const TavoComProperties p = link.WriteProperties();
    EXPECT_EQ(p.CommPort, 2);
    EXPECT_EQ(p.CommBauds, 1200);
    EXPECT_EQ(p.MaxRetry, 3);
    EXPECT_EQ(p.TimeOut, 2000);
}

// --- abort ---------------------------------------------------------------------------------------

TEST_F(LinkTest, AbortBetweenAttemptsEmptiesTheResults) {
    answer = [this](const Bytes&) {
        // The abort comes during the first attempt and takes effect when that attempt ends. No
        // second request goes out, results are emptied, and the code is eCommErrAbort.
        link.Abort();  // as a timer handler would, while the first attempt runs
        return Bytes{};
    };
    link.setMaxRetry(3);
    std::vector<int32_t> results{1, 2, 3};
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), eCommErrAbort);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(LinkTest, AbortFromAnotherThreadEndsTheReadAfterTheCurrentAttempt) {
    std::promise<void> firstRequest;
    answer = [&](const Bytes&) {
        if (port->sentCount() == 1)
            firstRequest.set_value();
        return Bytes{};
    };
    link.setMaxRetry(5);
    link.setTimeOut(150);
    std::vector<int32_t> results{1};
    // The read runs on its own thread. Once its first request is on the port, the main thread
    // aborts, so the read ends after that one request instead of five.
    auto reader = std::async(std::launch::async, [&] { return link.ReadWords(1, 1, 1, results); });
    firstRequest.get_future().wait();
    link.Abort();
    EXPECT_EQ(reader.get(), eCommErrAbort);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(sent().size(), 1u);
}

TEST_F(LinkTest, AbortBeforeAReadHasNoEffect) {
    // An abort made before the read is cleared when the read starts, so the read runs normally.
    link.Abort();
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), eCommErrNone);
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(LinkTest, AbortDuringTheLastAttemptHasNoEffect) {
    answer = [this](const Bytes&) {
        // With one attempt allowed, there is no later attempt for the abort to stop. The read
        // reports its time-out, keeps results, and the next read is not affected.
        link.Abort();
        return Bytes{};
    };
    std::vector<int32_t> results{9};
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), eCommErrTimeOut);
    EXPECT_EQ(results, std::vector<int32_t>{9});
    answer = [this](const Bytes& request) { return unit(request); };
    EXPECT_EQ(link.ReadWords(1, 1, 2, results), eCommErrNone);
}

TEST_F(LinkTest, AbortCountRecordsEveryAbort) {
    // AbortCount counts every Abort call, including the one that the read cleared.
    const uint32_t before = link.AbortCount();
    link.Abort();
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrNone);  // cleared for the read
    link.Abort();
    EXPECT_EQ(link.AbortCount(), before + 2);
}

TEST_F(LinkTest, WritesIgnoreAbort) {
    answer = [this](const Bytes& request) {
        // A write is not affected by a pending abort and still succeeds.
        link.Abort();
        return unit(request);
    };
    link.setMaxRetry(3);
    std::vector<int32_t> values{1};
    EXPECT_EQ(link.WriteWords(1, 0, 1, values), eCommErrNone);
}

// --- stale bytes, timing, port errors ----------------------------------------------------------

TEST_F(LinkTest, BytesReceivedBeforeTheRequestAreDiscarded) {
    unit.registers[1] = 0x0102;
    // This frame is already in the buffer before the request. It is dropped, so it is not taken as
    // the reply.
    port->feed(HexBytes("01 03 02 55 55 00 00"));
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrNone);
    EXPECT_EQ(results, std::vector<int32_t>{0x0102});
}

TEST_F(LinkTest, ALateReplyOfAnEarlierExchangeDoesNotCountInTheNextOne) {
    unit.registers[1] = 0x1111;
    // The first reply comes 250 ms after its request, long after the 60 ms time-out. Its 7 bytes
    // sit in the buffer until the next read drops them.
    port->setReplyDelay(250ms);
    std::vector<int32_t> results;
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrTimeOut);
    std::this_thread::sleep_until(start + 300ms);  // the late reply is in by now
    EXPECT_EQ(port->inBufferCount(), 7u);
    unit.registers[1] = 0x2222;
    port->setReplyDelay(0ms);
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrNone);
    EXPECT_EQ(results, std::vector<int32_t>{0x2222});
}

TEST_F(LinkTest, ASilentAttemptLastsTheTimeOutAndLittleMore) {
    answer = [](const Bytes&) { return Bytes{}; };
    // Only one attempt is allowed, so the call ends after that single silent wait.
    link.setTimeOut(200);
    std::vector<int32_t> results;
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrTimeOut);
    // Never shorter than the time-out; the margin above it allows for a busy machine.
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 200ms);
    EXPECT_LT(elapsed, 400ms);
}

TEST_F(LinkTest, AReplyEndsTheWaitAsSoonAsItIsComplete) {
    link.setTimeOut(2000);
    // The wait ends once the full reply is in, about 20 ms after the request, not at the 2000 ms
    // time-out.
    port->setReplyDelay(20ms);
    std::vector<int32_t> results;
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrNone);
    EXPECT_LT(Clock::now() - start, 1000ms);
}

TEST_F(LinkTest, SerialPortErrorsReachTheCaller) {
    std::vector<int32_t> values{1};
    // A port failure reaches the caller as the same raised number, not as a result code. A closed
    // port makes reads and writes raise 8012.
    port->failNext(ScriptedSerialPort::Operation::Send, 8010);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.ReadWords(1, 0, 1, values); }), 8010);
    link.setPortOpen(false);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.ReadWords(1, 0, 1, values); }), 8012);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { link.WriteWords(1, 0, 1, values); }), 8012);
    EXPECT_TRUE(sent().empty());
}

// --- claims --------------------------------------------------------------------------------------

TEST_F(LinkTest, AClaimKeepsOtherThreadsOutUntilItEnds) {
    std::vector<int32_t> mine, theirs;
    std::future<CommErrorConstants> other;
    {
        // Claim holds the link until this block ends. The holder's own reads go on, while a read
        // from another thread blocks before sending.
        TavoComCtrl::Claim claim(link);
        EXPECT_FALSE(link.IsClaimedElsewhere());
        EXPECT_EQ(link.ReadWords(1, 1, 1, mine), eCommErrNone);  // the holder's own exchanges go on
        std::promise<bool> seenClaimed;
        other = std::async(std::launch::async, [&] {
            seenClaimed.set_value(link.IsClaimedElsewhere());
            return link.ReadWords(1, 2, 1, theirs);
        });
        EXPECT_TRUE(seenClaimed.get_future().get());
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(sent().size(), 1u) << "the other thread's request waits for the claim";
    }
    // When the claim ends at the closing brace, the waiting read sends its request and succeeds.
    EXPECT_EQ(other.get(), eCommErrNone);
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_FALSE(link.IsClaimedElsewhere());
}

TEST_F(LinkTest, AnExchangeInProgressOnAnotherThreadShowsAsClaimed) {
    std::promise<void> requestSeen;
    answer = [&](const Bytes& request) {
        requestSeen.set_value();
        return unit(request);
    };
    // The request is seen at once, but the reply is held back 150 ms. During that wait the
    // reader's exchange shows as a claim to the main thread, and it ends with the read.
    port->setReplyDelay(150ms);
    link.setTimeOut(1000);
    std::vector<int32_t> results;
    auto reader = std::async(std::launch::async, [&] { return link.ReadWords(1, 1, 1, results); });
    requestSeen.get_future().wait();
    EXPECT_TRUE(link.IsClaimedElsewhere());
    EXPECT_EQ(reader.get(), eCommErrNone);
    EXPECT_FALSE(link.IsClaimedElsewhere());
}
