/*
 * Drives TavoComCtrl over a pseudo-terminal whose other end is played by a test thread. serve
 * starts that thread before the link's call; it reads requests of a fixed length and passes each
 * complete one to a respond callback, which usually writes RegisterUnit's reply for it, possibly
 * split, spoiled or delayed. The fixture maps port number 1 to the pty with a 100 ms time-out, and
 * the destructor joins the thread. A read of any size is an 8-byte request and a write of n
 * registers is 9 + 2n bytes, which is why serve is given 8, 13 or 259.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

#include "HexBytes.h"
#include "PtyPair.h"
#include "RegisterUnit.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// The link on a pseudo-terminal; the test plays the unit on the far end, one request at a time.
class LinkOverPty : public ::testing::Test {
protected:
    // The device path has to be set before the port is opened.
    LinkOverPty() {
        link.Port().setDevicePath(1, pty.devicePath());
        link.setTimeOut(100);
        link.setPortOpen(true);
    }
    // Destroying a std::thread that can still be joined calls std::terminate, so the serving
    // thread is joined here for tests that never join it themselves.
    ~LinkOverPty() override {
        if (farEnd.joinable())
            farEnd.join();
    }

    // Serves `requests` requests of `length` bytes with `respond`, which writes on the pty.
    void serve(int requests, size_t length, std::function<void(const Bytes&)> respond) {
        // requests, length and respond are captured by value, so the thread does not depend on
        // serve's arguments; callbacks passed by the tests capture test locals by reference, which
        // only works because the thread is joined before those locals go out of scope.
        farEnd = std::thread([this, requests, length, respond] {
            for (int i = 0; i < requests; ++i) {
                const Bytes request = pty.read(length, 3s);
                // A request not read in full within 3 s gets no reply.
                if (request.size() == length)
                    respond(request);
            }
        });
    }

    PtyPair pty;
    TavoComCtrl link;
    RegisterUnit unit;
    std::thread farEnd;
};

}  // namespace

TEST_F(LinkOverPty, AReplyInPiecesIsTakenWhenItsLastByteArrives) {
    // 0xFFFE is expected back as -2, so registers are read as signed 16-bit values.
    unit.registers = {{7, 0x0A0B}, {8, 0xFFFE}};
    link.setTimeOut(2000);
    // The reply comes in two writes 40 ms apart. With a 2000 ms time-out, returning in under 1000
    // ms shows the link finishes as soon as the reply is complete rather than waiting out the
    // time-out.
    serve(1, 8, [this](const Bytes& request) {
        const Bytes reply = unit(request);
        pty.write({reply.begin(), reply.begin() + 4});
        std::this_thread::sleep_for(40ms);
        pty.write({reply.begin() + 4, reply.end()});
    });
    std::vector<int32_t> results;
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 7, 2, results), eCommErrNone);
    EXPECT_LT(Clock::now() - start, 1000ms);
    EXPECT_EQ(results, (std::vector<int32_t>{0x0A0B, -2}));
}

TEST_F(LinkOverPty, TooLongAReplyIsAnomalous) {
    // One extra byte after a valid reply must be enough to reject it, and the caller's vector must
    // not change.
    serve(1, 8, [this](const Bytes& request) {
        Bytes reply = unit(request);
        reply.push_back(0);
        pty.write(reply);
    });
    std::vector<int32_t> results{5};
    EXPECT_EQ(link.ReadWords(1, 7, 2, results), eCommErrAnormalReply);
    EXPECT_EQ(results, std::vector<int32_t>{5});
}

TEST_F(LinkOverPty, SilentUnitTimesOutAfterEveryAttempt) {
    // Nothing serves this test, so every attempt times out.
    link.setMaxRetry(2);
    std::vector<int32_t> results;
    const auto start = Clock::now();
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrTimeOut);
    // Two time-outs and, between them, the guard time of quiet (the time-out again).
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 600ms);
    // Two requests of 8 bytes each, 16 in all, are waiting unread on the far end.
    EXPECT_EQ(pty.read(16, 200ms).size(), 16u) << "two requests went out";
}

TEST_F(LinkOverPty, StaleBytesAndALateReplyDoNotCount) {
    unit.registers[1] = 0x1111;
    int served = 0;
    std::promise<void> lateReplySent;
    // The first reply is sent 300 ms late; the promise marks when it has been written.
    serve(2, 8, [&](const Bytes& request) {
        if (++served == 1)
            std::this_thread::sleep_for(300ms);  // long after the link gave up
        pty.write(unit(request));
        if (served == 1)
            lateReplySent.set_value();
    });
    // These bytes are on the line before any request and must be dropped.
    pty.write(HexBytes("01 03 02 55 55 00"));  // noise on the line before the first request
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrTimeOut);
    // Waiting for the late reply plus 20 ms puts it in the port's input before the second call, so
    // the link has to discard it; changing the register tells the late reply (0x1111) from the
    // current one (0x2222).
    lateReplySent.get_future().wait();
    std::this_thread::sleep_for(20ms);
    unit.registers[1] = 0x2222;
    EXPECT_EQ(link.ReadWords(1, 1, 1, results), eCommErrNone);
    EXPECT_EQ(results, std::vector<int32_t>{0x2222});
}

// Each way a reply can be wrong, over a real line: the link takes none of them (result 5) and leaves
// the caller's values as they were.
TEST_F(LinkOverPty, ACorruptedReplyIsResultFive) {
    struct Case {
        const char* name;
        bool write;
        std::function<Bytes(const Bytes& good)> spoil;
    };
    // Drops the last two bytes and rebuilds the frame with RegisterUnit::Sealed, so each spoiled
    // case below has exactly the field it names wrong and is not caught by the CRC check.
    auto sealed = [](Bytes frame) {
        frame.resize(frame.size() - 2);
        return RegisterUnit::Sealed(frame);
    };
    const Case cases[] = {
        {"bad crc", false,
         [](Bytes r) {
             // Flips a bit in the last byte without resealing, so only the CRC is wrong.
             r.back() ^= 0x40;
             return r;
         }},
        {"wrong unit", false,
         [&](Bytes r) {
             r[0] = 2;
             return sealed(r);
         }},
        {"wrong function", false,
         [&](Bytes r) {
             r[1] = 4;
             return sealed(r);
         }},
        {"exception", false, [](const Bytes&) { return RegisterUnit::Sealed(HexBytes("01 83 02")); }},
        {"wrong byte count", false,
         [&](Bytes r) {
             // Two registers need a byte count of 4; 6 no longer matches the quantity asked for.
             r[2] = 6;
             return sealed(r);
         }},
        {"short byte count and frame", false,
         [&](const Bytes&) { return RegisterUnit::Sealed(HexBytes("01 03 02 00 07")); }},
        {"write: bad crc", true,
         [](Bytes r) {
             // A write reply is 8 bytes, so index 7 is the last byte of its CRC.
             r[7] ^= 0x01;
             return r;
         }},
        {"write: wrong echo address", true,
         [&](Bytes r) {
             // Index 3 is the low byte of the echoed address and index 5 the low byte of the
             // echoed quantity.
             r[3] += 1;
             return sealed(r);
         }},
        {"write: wrong echo quantity", true,
         [&](Bytes r) {
             r[5] += 1;
             return sealed(r);
         }},
        {"write: wrong unit", true,
         [&](Bytes r) {
             r[0] = 7;
             return sealed(r);
         }},
        {"write: exception", true, [](const Bytes&) { return RegisterUnit::Sealed(HexBytes("01 90 04")); }},
    };
    unit.registers = {{7, 0x0A0B}, {8, 0x0C0D}};
    for (const Case& c : cases) {
        // The callback captures c by reference; that holds because the thread is joined at the end
        // of each pass, before c moves on and before farEnd is assigned again.
        serve(1, c.write ? 13 : 8, [&](const Bytes& request) { pty.write(c.spoil(unit(request))); });
        std::vector<int32_t> values{5, 6};
        const CommErrorConstants result =
            c.write ? link.WriteWords(1, 7, 2, values) : link.ReadWords(1, 7, 2, values);
        EXPECT_EQ(result, eCommErrAnormalReply) << c.name;
        EXPECT_EQ(values, (std::vector<int32_t>{5, 6})) << c.name;
        farEnd.join();
    }
}

// The first request's reply comes after the time-out, while the unit still answers: the next
// request, for another block of the same length, gets its own data, never the late reply.
TEST_F(LinkOverPty, ALateReplyFollowedByAnotherRequestGivesTheSecondRequestsData) {
    // Both replies have the same length, so the link cannot tell the late one apart by size.
    unit.registers = {{0x1100, 0x4141}, {0x1101, 0x4242}};
    int served = 0;
    serve(2, 8, [&](const Bytes& request) {
        if (++served == 1)
            std::this_thread::sleep_for(150ms);  // the time-out is 100 ms
        pty.write(unit(request));
    });
    std::vector<int32_t> results;
    EXPECT_EQ(link.ReadWords(1, 0x1100, 1, results), eCommErrTimeOut);
    EXPECT_EQ(link.ReadWords(1, 0x1101, 1, results), eCommErrNone);
    EXPECT_EQ(results, std::vector<int32_t>{0x4242});
}

TEST_F(LinkOverPty, WriteOf125RegistersGoesOutWhole) {
    // 125 registers make a 9 + 2 × 125 = 259-byte request.
    serve(1, 259, [this](const Bytes& request) { pty.write(unit(request)); });
    std::vector<int32_t> values(125);
    for (int i = 0; i < 125; ++i) values[i] = i - 60;
    EXPECT_EQ(link.WriteWords(1, 0x100, 125, values), eCommErrNone);
    // Values run from -60 to 64: -60 is stored as 65536 - 60 = 0xFFC4, and the last value, 124 -
    // 60, is 64.
    EXPECT_EQ(unit.registers[0x100], 0xFFC4);
    EXPECT_EQ(unit.registers[0x100 + 124], 64);
}
