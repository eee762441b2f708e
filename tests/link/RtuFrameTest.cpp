/*
 * Checks RtuFrame's helpers on fixed byte frames: the CRC, building read and write requests, the
 * number 6 raised for values or units out of range, and reading 16-bit values out of replies. The
 * expected frames are written in hex with HexBytes and compared as hex text with ToHex, so a
 * failure shows the differing bytes. The CRC is expected low byte first, as the frame "01 03 00 01
 * 00 02 95 CB" shows for CRC 0xCB95.
 */
#include <gtest/gtest.h>

#include <string>

#include "HexBytes.h"
#include "RaisedNumber.h"
#include "RtuFrame.h"
#include "RunTimeError.h"

TEST(RtuFrameCrc, NineDigitsGiveTheCheckValueWhenTheFrameHasRoomForTheCrc) {
    const std::string digits = "123456789";
    std::vector<uint8_t> frame(digits.begin(), digits.end());
    // Two spare bytes are added because Crc gives 1 unless the length is below the frame's last
    // index: 9 < 10 here.
    frame.resize(frame.size() + 2);
    // 0x4B37 is the published check value of CRC-16/MODBUS for the digits "123456789".
    EXPECT_EQ(RtuFrame::Crc(frame, 9), 0x4B37);
}

TEST(RtuFrameCrc, LengthNotSmallerThanTheLastIndexGivesOne) {
    const std::vector<uint8_t> frame = HexBytes("01 03 00 01 00 02 00 00");  // last index 7
    struct Case {
        size_t length;
        bool computed;
    };
    // The frame has 8 bytes, so its last index is 7: lengths 5 and 6 are computed, and 7, 8 and
    // 100 give 1.
    for (const Case c : {Case{6, true}, Case{5, true}, Case{7, false}, Case{8, false}, Case{100, false}}) {
        const uint16_t crc = RtuFrame::Crc(frame, c.length);
        if (c.computed)
            EXPECT_NE(crc, 1) << "length " << c.length;
        else
            EXPECT_EQ(crc, 1) << "length " << c.length;
    }
    EXPECT_EQ(RtuFrame::Crc(frame, 6), 0xCB95);
    // An empty frame and a one-byte frame also give 1.
    EXPECT_EQ(RtuFrame::Crc({}, 0), 1);
    EXPECT_EQ(RtuFrame::Crc({0x01}, 0), 1);
}

TEST(RtuFrameRequest, ReadRequestsAsOnTheWire) {
    struct Case {
        int16_t unit;
        int32_t address;
        int quantity;
        const char* frame;
    };
    // Cases whose text has six bytes compare only those; their CRC bytes are checked against Crc
    // below, low byte then high.
    const Case cases[] = {
        {1, 1, 2, "01 03 00 01 00 02 95 CB"},
        {0, 0, 0, "00 03 00 00 00 00 44 1B"},
        {64, 65535, 125, "40 03 FF FF 00 7D"},
        {17, 0x1234, 33, "11 03 12 34 00 21"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> frame = RtuFrame::ReadRequest(c.unit, c.address, c.quantity);
        const std::vector<uint8_t> expected = HexBytes(c.frame);
        ASSERT_EQ(frame.size(), 8u);
        EXPECT_EQ(ToHex({frame.begin(), frame.begin() + static_cast<long>(expected.size())}),
                  ToHex(expected));
        const uint16_t crc = RtuFrame::Crc(frame, 6);
        EXPECT_EQ(frame[6], crc & 0xFF);
        EXPECT_EQ(frame[7], crc >> 8);
    }
}

TEST(RtuFrameRequest, WriteRequestCarriesCountValuesAndCrc) {
    // A write request is 9 bytes plus 2 per value: here byte count 0x0A = 10, and both -1 and
    // 65535 become FF FF while -32768 becomes 80 00.
    const std::vector<uint8_t> frame = RtuFrame::WriteRequest(1, 0x4000, {0x1234, -1, 65535, -32768, 0});
    ASSERT_EQ(frame.size(), 9u + 2 * 5);
    EXPECT_EQ(ToHex({frame.begin(), frame.end() - 2}), "01 10 40 00 00 05 0A 12 34 FF FF FF FF 80 00 00 00");
    const uint16_t crc = RtuFrame::Crc(frame, frame.size() - 2);
    EXPECT_EQ(frame[frame.size() - 2], crc & 0xFF);
    EXPECT_EQ(frame[frame.size() - 1], crc >> 8);
}

TEST(RtuFrameRequest, OutOfRangeValuesAndNegativeUnitsOverflow) {
    // Values must fit in 16 bits, signed or unsigned, from -32768 to 65535, and units may not be
    // negative.
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { RtuFrame::WriteRequest(1, 0, {65536}); }), 6);
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { RtuFrame::WriteRequest(1, 0, {-32769}); }), 6);
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { RtuFrame::ReadRequest(-1, 0, 1); }), 6);
    EXPECT_EQ(RaisedNumber<RunTimeError>([] { RtuFrame::WriteRequest(-5, 0, {1}); }), 6);
}

TEST(RtuFrameReply, RegistersAreSignedSixteenBitValues) {
    // A byte count of 08 carries four registers; register i is read from bytes 3 + 2i and 3 + 2i +
    // 1, so index 3 reads 00 01 = 1.
    const std::vector<uint8_t> reply = HexBytes("01 03 08 80 00 FF FF 7F FF 00 01 00 00");
    EXPECT_EQ(RtuFrame::ReplyRegister(reply, 0), -32768);
    EXPECT_EQ(RtuFrame::ReplyRegister(reply, 1), -1);
    EXPECT_EQ(RtuFrame::ReplyRegister(reply, 2), 32767);
    EXPECT_EQ(RtuFrame::ReplyRegister(reply, 3), 1);
    // ReplyWord takes a byte offset and reads unsigned: bytes 2 and 3, 9C 40, give 40000.
    EXPECT_EQ(RtuFrame::ReplyWord(HexBytes("01 10 9C 40 00 02"), 2), 40000);
}
