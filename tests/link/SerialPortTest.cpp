/*
 * Checks how the serial port maps port numbers to device paths, which error numbers its misuse
 * raises, and how the scripted port used by the link tests delivers replies. Each test builds its
 * own ScriptedSerialPort, so no state carries from one test to the next. RaisedNumber runs a
 * lambda and yields the number of the RunTimeError it raised. The calls follow the order a caller
 * must keep: pick a number that has a device, open the port, then exchange bytes.
 */
#include <gtest/gtest.h>

#include "RaisedNumber.h"
#include "RunTimeError.h"
#include "ScriptedSerialPort.h"

TEST(SerialPortNumbers, NumbersMapToExplicitDevicesFirstThenToPresentOnes) {
    ScriptedSerialPort port;
    // Present devices take numbers from 1 in the order given, so 1 is ttyUSB0 and 2 is ttyS0,
    // while 0 and 3 have no device and map to an empty path.
    port.setPresentDevices({"/dev/ttyUSB0", "/dev/ttyS0"});
    EXPECT_EQ(port.devicePath(1), "/dev/ttyUSB0");
    EXPECT_EQ(port.devicePath(2), "/dev/ttyS0");
    EXPECT_EQ(port.devicePath(3), "");
    EXPECT_EQ(port.devicePath(0), "");
    port.setDevicePath(2, "/dev/pts/7");
    // An explicit path shadows the present device with the same number (2) and may also use a
    // number no present device has (5). Explicit numbers do not shift the present ones.
    port.setDevicePath(5, "/dev/ttyACM1");
    EXPECT_EQ(port.devicePath(2), "/dev/pts/7");
    const std::map<int, std::string> table = port.deviceTable();
    // The table lists each number that has a path. ttyS0 is missing from it because number 2 is
    // taken by the explicit entry.
    const std::map<int, std::string> expected = {{1, "/dev/ttyUSB0"}, {2, "/dev/pts/7"}, {5, "/dev/ttyACM1"}};
    EXPECT_EQ(table, expected);
    // An empty path removes the explicit entry, so number 2 falls back to the present ttyS0.
    port.setDevicePath(2, "");
    EXPECT_EQ(port.devicePath(2), "/dev/ttyS0");
}

TEST(SerialPortNumbers, BadNumbersAndOpenPortsRaiseTheirErrors) {
    ScriptedSerialPort port;
    port.setPresentDevices({"/dev/ttyUSB0"});
    // Number 0 is refused at once, and the previous number, 1, stays.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.setPortNumber(0); }), 8002);
    EXPECT_EQ(port.portNumber(), 1);
    // A number without a device is accepted here; the missing device is reported only when open is
    // tried.
    port.setPortNumber(2);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.open(); }), 8002);
    EXPECT_FALSE(port.isOpen());
    port.setPortNumber(1);
    port.open();
    // A second open and a change of number while the port is open both raise 8005, and the port
    // stays open on number 1.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.open(); }), 8005);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.setPortNumber(2); }), 8005);
    EXPECT_EQ(port.portNumber(), 1);
    port.close();
    // Closing a port that is already closed raises nothing.
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortNumbers, ClosedPortRefusesTraffic) {
    ScriptedSerialPort port;
    // Every traffic call on a closed port raises 8012, and a refused send is not counted.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.send({1, 2}); }), 8012);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.inBufferCount(); }), 8012);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.input(); }), 8012);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.discardInput(); }), 8012);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.waitForBytes(1, SerialPort::Clock::now()); }), 8012);
    EXPECT_EQ(port.sentCount(), 0u);
}

TEST(SerialPortSettings, MalformedSettingsAreRefusedAndTheOldOnesKept) {
    ScriptedSerialPort port;
    EXPECT_EQ(port.settings(), "9600,n,8,1");
    // Settings read back exactly as given, including the upper-case E. A one-field string raises
    // 380 and leaves the earlier settings in place.
    port.setSettings("4800,E,7,2");
    EXPECT_EQ(port.settings(), "4800,E,7,2");
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.setSettings("4800"); }), 380);
    EXPECT_EQ(port.settings(), "4800,E,7,2");
}

TEST(ScriptedSerialPort, RepliesOfTheHookArriveAfterTheDelay) {
    ScriptedSerialPort port([](const std::vector<uint8_t>& request) {
        return std::vector<uint8_t>(request.rbegin(), request.rend());
    });
    // The hook reverses the request, so {1, 2, 3} comes back as {3, 2, 1}. It arrives only after
    // the 30 ms delay, so the buffer is still empty right after send.
    port.setReplyDelay(std::chrono::milliseconds(30));
    port.open();
    port.send({1, 2, 3});
    EXPECT_EQ(port.inBufferCount(), 0u);
    const auto start = SerialPort::Clock::now();
    // waitForBytes returns as soon as the three bytes are in, well before its two-second limit and
    // not before the delay has about passed.
    EXPECT_EQ(port.waitForBytes(3, start + std::chrono::seconds(2)), 3u);
    EXPECT_GE(SerialPort::Clock::now() - start, std::chrono::milliseconds(25));
    // input hands over every buffered byte and empties the buffer. sentFrames keeps each sent
    // request as one frame.
    EXPECT_EQ(port.input(), (std::vector<uint8_t>{3, 2, 1}));
    EXPECT_EQ(port.inBufferCount(), 0u);
    EXPECT_EQ(port.sentFrames(), (std::vector<std::vector<uint8_t>>{{1, 2, 3}}));
}

TEST(ScriptedSerialPort, DiscardDropsWhatHasArrivedButNotWhatIsStillOnTheWay) {
    ScriptedSerialPort port;
    port.open();
    port.feed({9, 9});
    port.feed({7}, std::chrono::milliseconds(40));
    // The two bytes already in are dropped. The byte fed with a 40 ms delay is still on its way,
    // so it arrives afterwards.
    port.discardInput();
    EXPECT_EQ(port.inBufferCount(), 0u);
    EXPECT_EQ(port.waitForBytes(1, SerialPort::Clock::now() + std::chrono::seconds(2)), 1u);
    EXPECT_EQ(port.input(), std::vector<uint8_t>{7});
}

TEST(ScriptedSerialPort, InjectedFailuresHitTheNextCallOnly) {
    ScriptedSerialPort port;
    // An injected failure raises the given number on the next call of that operation only. The
    // failed open leaves the port closed, and the next open succeeds.
    port.failNext(ScriptedSerialPort::Operation::Open, 8010);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.open(); }), 8010);
    EXPECT_FALSE(port.isOpen());
    port.open();
    port.failNext(ScriptedSerialPort::Operation::Send, 8010);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.send({1}); }), 8010);
    // The failed send is not counted; the one after it is.
    EXPECT_EQ(port.sentCount(), 0u);
    port.send({1});
    EXPECT_EQ(port.sentCount(), 1u);
}
