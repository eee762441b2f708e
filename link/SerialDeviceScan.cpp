/*
 * Finds serial devices under /dev, orders them into port numbers, and describes a device from
 * sysfs. PresentDevices keeps names that groupOf places in one of kGroups and checks built-in ttyS
 * ports with hasUart. It then sorts them with Ordered, which compares the group index first and
 * NaturalLess second. Description follows the sysfs tty link of a device and climbs its folders
 * for USB product and maker names, falling back to the driver name.
 */
#include "SerialDeviceScan.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace SerialDeviceScan {

namespace {

constexpr std::string_view kGroups[] = {"ttyUSB", "ttyACM", "ttyS"};
// One past the last index of kGroups; it is the loop bound in groupOf and the group of every other
// name, which Ordered puts last.
constexpr int kOtherGroup = 3;

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

int groupOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    for (int g = 0; g < kOtherGroup; ++g) {
        const std::string_view prefix = kGroups[g];
        const bool digitsFollow =
            name.size() > prefix.size() && std::all_of(name.begin() + prefix.size(), name.end(), isDigit);
        if (name.starts_with(prefix) && digitsFollow)
            return g;
    }
    return kOtherGroup;
}

// A built-in port name exists for every possible UART; only those with a known UART type are real.
bool hasUart(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::ifstream typeFile("/sys/class/tty/" + name + "/type");
    int type = 0;
    // The sysfs type file is tried first; only when it cannot be read is the device opened and
    // asked through TIOCGSERIAL.
    if (typeFile >> type)
        return type != PORT_UNKNOWN;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    serial_struct info{};
    const bool known = ::ioctl(fd, TIOCGSERIAL, &info) != 0 || info.type != PORT_UNKNOWN;
    ::close(fd);
    return known;
}

size_t digitRunEnd(const std::string& s, size_t from) {
    while (from < s.size() && isDigit(s[from])) ++from;
    return from;
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const size_t endA = digitRunEnd(a, i), endB = digitRunEnd(b, j);
            std::string_view runA(a.data() + i, endA - i), runB(b.data() + j, endB - j);
            while (runA.size() > 1 && runA.front() == '0') runA.remove_prefix(1);
            while (runB.size() > 1 && runB.front() == '0') runB.remove_prefix(1);
            // With leading zeros stripped, a longer run is a larger number, so "2" precedes "10";
            // equal lengths compare digit by digit, and "007" equals "7".
            if (runA.size() != runB.size())
                return runA.size() < runB.size();
            if (runA != runB)
                return runA < runB;
            i = endA;
            j = endB;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one string runs out first, the one with less left is smaller: "ttyS" precedes "ttyS1";
    // equal strings give false.
    return a.size() - i < b.size() - j;
}

std::vector<std::string> Ordered(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        const int ga = groupOf(a), gb = groupOf(b);
        return ga != gb ? ga < gb : NaturalLess(a, b);
    });
    return paths;
}

std::vector<std::string> PresentDevices() {
    std::vector<std::string> found;
    std::error_code ec;
    // With the error_code overload, an unreadable /dev gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", ec)) {
        const std::string path = entry.path().string();
        const int group = groupOf(path);
        if (group == kOtherGroup)
            continue;
        if (kGroups[group] == "ttyS" && !hasUart(path))
            continue;
        found.push_back(path);
    }
    return Ordered(std::move(found));
}

namespace {

std::string firstLineOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

}  // namespace

std::string Description(const std::string& path, const std::string& sysRoot) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path device = fs::weakly_canonical(path, ec);
    if (ec)
        return {};
    const fs::path sysDevice = fs::path(sysRoot) / "class/tty" / device.filename() / "device";
    const fs::path real = fs::canonical(sysDevice, ec);
    if (ec)
        return {};
    // A USB adapter: its maker and product are a few folders up, on the USB device.
    const fs::path top = fs::canonical(sysRoot, ec);
    fs::path folder = real;
    // The climb stops after six levels, at the canonical sysRoot, at the filesystem root, or at
    // once if canonicalising sysRoot failed.
    for (int up = 0; up < 6 && !ec && folder != top && folder.has_relative_path();
         ++up, folder = folder.parent_path()) {
        const std::string product = firstLineOf(folder / "product");
        if (product.empty())
            continue;
        const std::string maker = firstLineOf(folder / "manufacturer");
        // Maker "FTDI" and product "FT232R USB UART" give "FTDI FT232R USB UART"; a product
        // already starting with the maker is returned alone.
        return maker.empty() || product.starts_with(maker) ? product : maker + ' ' + product;
    }
    const fs::path driver = fs::canonical(real / "driver", ec);
    // Reached when no folder holds a product file, as for a built-in port; a missing driver link
    // gives an empty string.
    return ec ? std::string() : driver.filename().string();
}

}  // namespace SerialDeviceScan
