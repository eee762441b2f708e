/*
 * Checks TavoComCtrl against libmodbus: socat links two pseudo-terminals, libmodbus serves as unit
 * 17 on one end and the link talks on the other. Tests are skipped when socat is not available.
 * SetUp builds the line before the slave that opens its second end and opens the link last;
 * TearDown closes the link first and destroys the slave before the line. The cases cover block
 * sizes up to the standard limits, a 125-register write too big for libmodbus, the extremes of
 * 16-bit values and a request to a unit number nobody answers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "LibmodbusSlave.h"
#include "SerialPort.h"
#include "SocatPair.h"
#include "TavoComCtrl.h"

namespace {

constexpr int kUnit = 17;

// The link on one end of socat's pair, libmodbus serving as unit 17 on the other.
class ModbusPeer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SocatPair::Available())
            GTEST_SKIP() << "socat is not installed";
        line = std::make_unique<SocatPair>();
        slave = std::make_unique<LibmodbusSlave>(line->second(), kUnit);
        link.Port().setDevicePath(1, line->first());
        link.setTimeOut(500);
        link.setPortOpen(true);
    }
    void TearDown() override {
        link.setPortOpen(false);
        slave.reset();
        line.reset();
    }

    std::unique_ptr<SocatPair> line;
    std::unique_ptr<LibmodbusSlave> slave;
    TavoComCtrl link;
};

}  // namespace

TEST_F(ModbusPeer, ReadsOfOneTwoAnd125Registers) {
    // Register 1000 + i holds i * 7, so reading from 1010 must give (10 + i) * 7; the 125-register
    // read ends at 1134, inside the 200 registers filled.
    for (int i = 0; i < 200; ++i) slave->setRegister(1000 + i, static_cast<uint16_t>(i * 7));
    for (int quantity : {1, 2, 125}) {
        std::vector<int32_t> results;
        ASSERT_EQ(link.ReadWords(kUnit, 1010, quantity, results), eCommErrNone) << quantity;
        ASSERT_EQ(results.size(), static_cast<size_t>(quantity));
        for (int i = 0; i < quantity; ++i) EXPECT_EQ(results[i], (10 + i) * 7) << quantity << "/" << i;
    }
}

TEST_F(ModbusPeer, WritesOfOneTwoAndTheLargestStandardBlock) {
    // 123 registers is the most a Modbus write request may carry; libmodbus refuses more.
    for (int quantity : {1, 2, 123}) {
        std::vector<int32_t> values(quantity);
        // 300 * quantity + i differs for each pass, so values left over from an earlier write
        // cannot satisfy a later check.
        for (int i = 0; i < quantity; ++i) values[i] = 300 * quantity + i;
        ASSERT_EQ(link.WriteWords(kUnit, 0x4000, quantity, values), eCommErrNone) << quantity;
        for (int i = 0; i < quantity; ++i) EXPECT_EQ(slave->registerAt(0x4000 + i), 300 * quantity + i);
    }
}

TEST_F(ModbusPeer, WriteOf125RegistersIsRefusedByAStandardSlave) {
    // 259 bytes exceed the 256 of a standard RTU frame: libmodbus drops the request.
    std::vector<int32_t> values(125, 1);
    // Only failure is checked, not which error; register 0 still reading 0 shows libmodbus applied
    // none of the request.
    EXPECT_NE(link.WriteWords(kUnit, 0, 125, values), eCommErrNone);
    EXPECT_EQ(slave->registerAt(0), 0);
}

TEST_F(ModbusPeer, SixteenBitExtremesRoundTrip) {
    std::vector<int32_t> values{-32768, 65535, 32767, -1, 0};
    // Addresses 65531 to 65535 are the last five 16-bit register addresses.
    ASSERT_EQ(link.WriteWords(kUnit, 65531, 5, values), eCommErrNone);
    EXPECT_EQ(slave->registerAt(65531), 0x8000);
    EXPECT_EQ(slave->registerAt(65532), 0xFFFF);
    std::vector<int32_t> results;
    ASSERT_EQ(link.ReadWords(kUnit, 65531, 5, results), eCommErrNone);
    // Read back as signed: 0x8000 is -32768 and both 65535 and -1 come back as -1.
    EXPECT_EQ(results, (std::vector<int32_t>{-32768, -1, 32767, -1, 0}));
}

TEST_F(ModbusPeer, AnotherUnitNumberGetsNoReply) {
    // A shorter time-out keeps this test fast; the caller's vector must stay {3}.
    link.setTimeOut(200);
    std::vector<int32_t> results{3};
    EXPECT_EQ(link.ReadWords(kUnit + 1, 0, 2, results), eCommErrTimeOut);
    EXPECT_EQ(results, std::vector<int32_t>{3});
}
