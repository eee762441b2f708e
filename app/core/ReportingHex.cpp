/*
 * Wraps HexFunctions so that each call runs inside Trapped with its report name and fallback
 * value. The text helpers first check that the argument fits the width being formatted, and throw
 * an Overflow RunTimeError when it does not, which is then reported instead of reaching the
 * caller.
 */
#include "ReportingHex.h"

#include "ErrorHandling.h"
#include "HexFunctions.h"
#include "RunTimeError.h"

namespace {

void requireRange(int64_t value, int64_t low, int64_t high) {
    if (value < low || value > high)
        throw RunTimeError(ErrNo::Overflow, "Tavo", "Overflow");
}

}  // namespace

namespace ReportingHex {

uint8_t HiByte(int64_t word) {
    return Trapped("HexFunctions.HiByte", uint8_t{0}, [&] { return HexFunctions::HiByte(word); });
}

uint8_t LoByte(int64_t word) {
    return Trapped("HexFunctions.LoByte", uint8_t{0}, [&] { return HexFunctions::LoByte(word); });
}

QString Hex2(int64_t value) {
    return Trapped("HexFunctions.Hex2", QString(), [&] {
        // Hex2 takes a single byte: without this check, 256 or -1 would be silently cut by the
        // cast below.
        requireRange(value, 0, 255);
        return QString::fromStdString(HexFunctions::Hex2(static_cast<uint8_t>(value)));
    });
}

QString Hex4(int64_t value) {
    return Trapped("HexFunctions.Hex4", QString(), [&] {
        requireRange(value, -32768, 65535);
        return QString::fromStdString(HexFunctions::Hex4(static_cast<int16_t>(value)));
    });
}

}  // namespace ReportingHex
