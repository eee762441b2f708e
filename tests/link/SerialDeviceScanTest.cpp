#include <gtest/gtest.h>

#include "SerialDeviceScan.h"

TEST(SerialDeviceScan, UsbAdaptersComeFirstThenBuiltInPortsInNaturalOrder) {
    const std::vector<std::string> ordered =
        SerialDeviceScan::Ordered({"/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM0", "/dev/ttyUSB10",
                                   "/dev/ttyUSB2", "/dev/ttyS0", "/dev/pts/3"});
    const std::vector<std::string> expected = {"/dev/ttyUSB2", "/dev/ttyUSB10", "/dev/ttyACM0", "/dev/ttyS0",
                                               "/dev/ttyS2",   "/dev/ttyS10",   "/dev/pts/3"};
    EXPECT_EQ(ordered, expected);
}

TEST(SerialDeviceScan, NaturalOrderComparesDigitRunsByValue) {
    EXPECT_TRUE(SerialDeviceScan::NaturalLess("ttyS2", "ttyS10"));
    EXPECT_FALSE(SerialDeviceScan::NaturalLess("ttyS10", "ttyS2"));
    EXPECT_TRUE(SerialDeviceScan::NaturalLess("ttyS02", "ttyS3"));
    EXPECT_TRUE(SerialDeviceScan::NaturalLess("ttyS", "ttyS0"));
    EXPECT_FALSE(SerialDeviceScan::NaturalLess("ttyS1", "ttyS1"));
    EXPECT_TRUE(SerialDeviceScan::NaturalLess("a9b", "a10a"));
}

TEST(SerialDeviceScan, PresentDevicesAreSerialDevicesInPortOrder) {
    const std::vector<std::string> present = SerialDeviceScan::PresentDevices();
    EXPECT_EQ(present, SerialDeviceScan::Ordered(present));
    for (const std::string& path : present) EXPECT_EQ(path.rfind("/dev/tty", 0), 0u) << path;
}
