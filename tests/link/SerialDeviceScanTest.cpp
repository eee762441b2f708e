/*
 * Tests how SerialDeviceScan orders, lists and describes serial devices. The ordering tests use
 * fixed path lists, and PresentDevices is checked only for properties that hold on any machine.
 * Descriptions are read from a small sysfs tree built in a temporary directory with helpers that
 * write attribute files and create symbolic links.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "SerialDeviceScan.h"

TEST(SerialDeviceScan, UsbAdaptersComeFirstThenBuiltInPortsInNaturalOrder) {
    // USB adapters (ttyUSB) come first, then ttyACM, then built-in ttyS ports, then anything else;
    // within each group numbers compare by value, so 2 comes before 10.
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
    // Digit runs compare as numbers, so 02 < 3; a shorter name that is a prefix of the other comes
    // first, and equal names are not less.
    EXPECT_TRUE(SerialDeviceScan::NaturalLess("ttyS02", "ttyS3"));
    EXPECT_TRUE(SerialDeviceScan::NaturalLess("ttyS", "ttyS0"));
    EXPECT_FALSE(SerialDeviceScan::NaturalLess("ttyS1", "ttyS1"));
    // The digit runs 9 and 10 decide before the letters after them are compared.
    EXPECT_TRUE(SerialDeviceScan::NaturalLess("a9b", "a10a"));
}

TEST(SerialDeviceScan, PresentDevicesAreSerialDevicesInPortOrder) {
    const std::vector<std::string> present = SerialDeviceScan::PresentDevices();
    // What is present depends on the machine, so the list is only required to be in port order
    // already and to hold /dev/tty paths; rfind with position 0 checks only the prefix.
    EXPECT_EQ(present, SerialDeviceScan::Ordered(present));
    for (const std::string& path : present) EXPECT_EQ(path.rfind("/dev/tty", 0), 0u) << path;
}

namespace {

// Creates missing parent directories and ends the text with a newline, as sysfs attribute files
// do; ASSERT_TRUE here only leaves this helper, not the test.
void writeLine(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text + "\n");
}

// Creates the target directory before the link so the link resolves to a real directory.
void link(const QString& target, const QString& at) {
    QDir().mkpath(QFileInfo(at).absolutePath());
    QDir().mkpath(target);
    ASSERT_TRUE(QFile::link(target, at)) << at.toStdString();
}

}  // namespace

// A small sysfs: a USB adapter, a built-in UART, and nothing for a pseudo-terminal.
TEST(SerialDeviceScan, DescriptionTellsTheAdapterOrTheDriver) {
    QTemporaryDir sys;
    const QString root = sys.path();
    const QString usb = root + "/devices/pci0/usb1/1-1";
    writeLine(usb + "/product", "FT232R USB UART");
    writeLine(usb + "/manufacturer", "FTDI");
    // The product and manufacturer files are two levels above ttyUSB0's link target but one level
    // above ttyACM0's, so the description lookup has to work for both depths.
    link(usb + "/1-1:1.0/ttyUSB0", root + "/class/tty/ttyUSB0/device");
    const QString acm = root + "/devices/pci0/usb1/1-2";
    writeLine(acm + "/product", "Arduino Uno");
    writeLine(acm + "/manufacturer", "Arduino");
    link(acm + "/1-2:1.0", root + "/class/tty/ttyACM0/device");
    // ttyS0 has no product file; its device directory's driver link ends in serial8250, which is
    // the description expected for it.
    link(root + "/devices/platform/serial8250", root + "/class/tty/ttyS0/device");
    link(root + "/bus/platform/drivers/serial8250", root + "/devices/platform/serial8250/driver");

    const struct {
        const char* device;
        const char* description;
    } cases[] = {
        {"/dev/ttyUSB0", "FTDI FT232R USB UART"},
        {"/dev/ttyACM0", "Arduino Uno"},  // the maker already starts the product's name
        {"/dev/ttyS0", "serial8250"},
        {"/dev/pts/3", ""},
        {"/dev/ttyUSB7", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialDeviceScan::Description(c.device, root.toStdString()), c.description) << c.device;
}
