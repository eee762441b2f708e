/*
 * Checks how FrameAssembler cuts a byte stream into request frames. Bytes go in through Feed with
 * a time stamp, whole frames come out of Next, and Deadline tells when silence will end the frame
 * in progress. The fixture builds one assembler with a 50 ms silence gap and gives every time as
 * an offset from one start point, so the tests control time fully and never sleep.
 */
#include <gtest/gtest.h>

#include "FrameAssembler.h"
#include "SimTestSupport.h"

using namespace simtest;
using namespace std::chrono_literals;

namespace {

class FrameAssemblerTest : public ::testing::Test {
protected:
    // Times are offsets from start_, so each test reads as a timeline.
    void Feed(const Bytes& bytes, FrameAssembler::Clock::duration at) {
        assembler_.Feed(bytes.data(), bytes.size(), start_ + at);
    }
    std::optional<Bytes> Next(FrameAssembler::Clock::duration at) { return assembler_.Next(start_ + at); }

    // 50 ms is the silence after which buffered bytes count as a finished frame, and the timings
    // below are picked around it.
    FrameAssembler assembler_{50ms};
    FrameAssembler::Clock::time_point start_ = FrameAssembler::Clock::now();
};

TEST_F(FrameAssemblerTest, RequestArrivingInPiecesIsOneFrame) {
    const Bytes request = WriteRequest(1, 3, {34, 5, 0});
    Feed(Bytes(request.begin(), request.begin() + 5), 0ms);
    EXPECT_EQ(Next(1ms), std::nullopt);
    Feed(Bytes(request.begin() + 5, request.end()), 2ms);
    EXPECT_EQ(Next(2ms), request);
    EXPECT_EQ(Next(2ms), std::nullopt);
    // Nothing is left buffered, so no silence deadline is pending.
    EXPECT_EQ(assembler_.Deadline(), std::nullopt);
}

TEST_F(FrameAssemblerTest, TwoRequestsInOneBurstAreTwoFrames) {
    const Bytes first = ReadRequest(1, 1, 2), second = ReadRequest(1, 4106, 6);
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    Feed(both, 0ms);
    EXPECT_EQ(Next(0ms), first);
    EXPECT_EQ(Next(0ms), second);
}

TEST_F(FrameAssemblerTest, AfterABadCrcEverythingIsDroppedUntilTheLineIsSilent) {
    Bytes bad = ReadRequest(1, 1, 2);
    // Changes a payload byte so the CRC no longer matches.
    bad[3] ^= 0x40;
    Bytes burst = bad;
    const Bytes good = ReadRequest(1, 1, 2);
    burst.insert(burst.end(), good.begin(), good.end());
    Feed(burst, 0ms);
    EXPECT_EQ(Next(0ms), bad);  // handed on so that the slave counts it
    EXPECT_EQ(Next(0ms), std::nullopt);
    Feed(good, 10ms);  // still inside the gap: part of the noise
    EXPECT_EQ(Next(10ms), std::nullopt);
    // 60 ms is 50 ms after the last bytes at 10 ms, so the gap has passed and the noise is
    // discarded.
    EXPECT_EQ(Next(60ms), std::nullopt);  // silence: the next bytes start a frame
    Feed(good, 70ms);
    EXPECT_EQ(Next(70ms), good);
}

TEST_F(FrameAssemblerTest, FramesOfUnknownLengthEndWithSilence) {
    const Bytes odd = WithCrc(Hex("01 41 00 01"));
    Feed(odd, 0ms);
    EXPECT_EQ(Next(20ms), std::nullopt);
    // The function code has no known length, so only the 50 ms gap after the bytes fed at 0 ms can
    // end the frame.
    EXPECT_EQ(assembler_.Deadline(), start_ + 50ms);
    EXPECT_EQ(Next(50ms), odd);
}

TEST_F(FrameAssemblerTest, AnUnfinishedRequestIsHandedOnAfterSilence) {
    const Bytes request = ReadRequest(1, 1, 2);
    const Bytes part(request.begin(), request.begin() + 6);
    Feed(part, 0ms);
    EXPECT_EQ(Next(49ms), std::nullopt);
    // Six of the eight bytes wait until exactly 50 ms, when the gap is reached and the part is
    // handed on as it is.
    EXPECT_EQ(Next(50ms), part);
}

TEST(FrameAssembler, RequestLengthFromTheHeader) {
    const Bytes writeHeader = Hex("01 10 00 03 00 03 06");
    // A write needs its byte count at index 6 before its length is known: 7 header bytes plus 6
    // data bytes plus 2 CRC bytes give 15.
    EXPECT_EQ(FrameAssembler::RequestLength(writeHeader.data(), 6), 0);
    EXPECT_EQ(FrameAssembler::RequestLength(writeHeader.data(), 7), 15);
    const Bytes read = Hex("01 03");
    EXPECT_EQ(FrameAssembler::RequestLength(read.data(), 1), 0);
    // A read has a fixed length of 8 as soon as its function code is seen.
    EXPECT_EQ(FrameAssembler::RequestLength(read.data(), 2), 8);
    const Bytes odd = Hex("01 41");
    // -1 marks a function code whose length cannot be told from the header.
    EXPECT_EQ(FrameAssembler::RequestLength(odd.data(), 2), -1);
}

}  // namespace
