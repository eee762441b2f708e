/*
 * Tests PosixSerialPort on its own over a pseudo-terminal from PtyPair: termios setup, refused
 * speeds, open errors, exclusive use, byte transfer, waitForBytes with counts and deadlines,
 * discarding input and a hung-up line. Errors are checked through the number RaisedNumber reports
 * for a RunTimeError: 8002 for a device that is missing or not a serial line, 8010 for a device in
 * use or hung up, 8015 for an unsupported speed.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <termios.h>

#include <thread>

#include "PosixSerialPort.h"
#include "PtyPair.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// Adds user and system CPU time of the calling thread; seconds and microseconds are summed
// separately, so a total over one second in the microsecond part still converts correctly.
std::chrono::microseconds threadCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// A port on port number 1 mapped to a fresh pseudo-terminal.
class PtyPortTest : public ::testing::Test {
protected:
    PtyPortTest() { port.setDevicePath(1, pty.devicePath()); }

    PtyPair pty;
    PosixSerialPort port;
};

}  // namespace

TEST_F(PtyPortTest, OpensRawWithTheFramingOfTheSettings) {
    // A pseudo-terminal keeps speed and stop bits but always runs 8 data bits without parity.
    port.setSettings("19200,n,8,2");
    port.open();
    termios t{};
    // The line settings are read back through the pty's slave descriptor.
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B19200));
    // Two stop bits set CSTOPB; modem lines are ignored and hardware flow control is off.
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    // Raw mode: no line editing, echo, signal keys, software flow control, CR translation or
    // output processing, so bytes such as 0x0D, 0x11 and 0x13 pass through unchanged.
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(t.c_oflag & OPOST);

    port.setSettings("4800,n,8,1");  // applied at once on the open port
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B4800));
    EXPECT_FALSE(t.c_cflag & CSTOPB);
}

TEST_F(PtyPortTest, SpeedsWithoutALineSettingAreRefused) {
    // The refusal must leave the settings unchanged whether the port is closed or open.
    for (const bool open : {false, true}) {
        if (open)
            port.open();
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.setSettings("14400,n,8,1"); }), 8015);
        EXPECT_EQ(port.settings(), "9600,n,8,1");
    }
    for (int bauds : {50, 75, 110, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
        EXPECT_TRUE(PosixSerialPort::IsSupportedSpeed(bauds)) << bauds;
    EXPECT_FALSE(PosixSerialPort::IsSupportedSpeed(128000));
}

TEST_F(PtyPortTest, DevicesThatDoNotExistOrAreNoSerialLineAreInvalidPorts) {
    port.setDevicePath(1, "/dev/tavo-no-such-device");
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.open(); }), 8002);
    // A file that exists but is not a serial line is refused with the same number as a missing
    // device.
    port.setDevicePath(1, "/dev/null");
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.open(); }), 8002);
    EXPECT_FALSE(port.isOpen());
}

TEST_F(PtyPortTest, ASecondOpenerFindsTheDeviceInUse) {
    port.open();
    PosixSerialPort other;
    other.setDevicePath(1, pty.devicePath());
    // While the first port holds the device, a second opener is refused; once it closes, the
    // second one can open.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { other.open(); }), 8010);
    port.close();
    other.open();
    EXPECT_TRUE(other.isOpen());
}

TEST_F(PtyPortTest, BytesGoBothWays) {
    port.open();
    // 0x0D, 0x0A, 0x11 and 0x13 would be changed or swallowed by newline translation or XON/XOFF
    // flow control, and 0x00 and 0xFF test both ends of the byte range.
    port.send({0x01, 0x03, 0x00, 0x0D, 0x0A, 0xFF});
    EXPECT_EQ(pty.read(6, 1s), (Bytes{0x01, 0x03, 0x00, 0x0D, 0x0A, 0xFF}));
    pty.write({0x11, 0x00, 0x13, 0x0D});
    EXPECT_EQ(port.waitForBytes(4, Clock::now() + 1s), 4u);
    // Taking the input empties the port's buffer.
    EXPECT_EQ(port.input(), (Bytes{0x11, 0x00, 0x13, 0x0D}));
    EXPECT_EQ(port.inBufferCount(), 0u);
}

TEST_F(PtyPortTest, SendReturnsAlthoughTheFarEndDoesNotRead) {
    port.open();
    const auto start = Clock::now();
    // 20 frames of 259 bytes, 5180 in all, go out with nobody reading; send must return within a
    // second rather than wait for the far end.
    for (int i = 0; i < 20; ++i) port.send(Bytes(259, 0x55));
    EXPECT_LT(Clock::now() - start, 1s);
}

TEST_F(PtyPortTest, WaitEndsWhenTheCountIsReached) {
    port.open();
    std::thread farEnd([&] {
        pty.write({1, 2, 3});
        std::this_thread::sleep_for(60ms);
        pty.write({4, 5});
    });
    const auto start = Clock::now();
    // Three bytes arrive at once and two more after 60 ms; the wait has to last until the fifth
    // byte and end well before its 3 s deadline.
    EXPECT_EQ(port.waitForBytes(5, start + 3s), 5u);
    const auto elapsed = Clock::now() - start;
    farEnd.join();
    EXPECT_GE(elapsed, 50ms);
    EXPECT_LT(elapsed, 1s);
}

TEST_F(PtyPortTest, WaitEndsAtTheDeadlineWithWhatCame) {
    port.open();
    pty.write({1, 2});
    const auto start = Clock::now();
    // Only 2 of the 5 bytes come, so the wait runs to its deadline and reports the 2 it has.
    EXPECT_EQ(port.waitForBytes(5, start + 120ms), 2u);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 120ms);
    EXPECT_LT(elapsed, 320ms);
}

TEST_F(PtyPortTest, DiscardDropsEverythingReceived) {
    port.open();
    pty.write({9, 9, 9});
    EXPECT_EQ(port.waitForBytes(3, Clock::now() + 1s), 3u);
    pty.write({8, 8});
    // The count waited for is the total buffered, 3 old plus 2 new, not only new bytes.
    EXPECT_EQ(port.waitForBytes(5, Clock::now() + 1s), 5u);
    port.discardInput();
    EXPECT_EQ(port.inBufferCount(), 0u);
    pty.write({7});
    EXPECT_EQ(port.waitForBytes(1, Clock::now() + 1s), 1u);
    EXPECT_EQ(port.input(), Bytes{7});
}

TEST_F(PtyPortTest, AHungUpLineIsSilentWithoutBusyWaitingAndRefusesBytes) {
    port.open();
    pty.hangUp();
    // Waiting on a hung-up line must take its full 200 ms while using under 50 ms of this thread's
    // CPU time, so it sleeps rather than polls.
    const auto cpuBefore = threadCpuTime();
    const auto start = Clock::now();
    EXPECT_EQ(port.waitForBytes(1, start + 200ms), 0u);
    EXPECT_GE(Clock::now() - start, 200ms);
    EXPECT_LT(threadCpuTime() - cpuBefore, 50ms);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { port.send({1, 2, 3}); }), 8010);
}
