#include "Naming.h"

#include <array>

namespace {

// Slot numbers are shown through the number format "00  ": at least two digits, then two spaces.
QString slotNumber(int slot) {
    const int n = slot + 1;
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(2, '0');
    return (n < 0 ? "-" : "") + digits;
}

// Types 3 and 8 carry inputs on the first half of their slots and outputs on the second half,
// except in mode 3 where every slot shown is an input.
QString halfInputsHalfOutputs(int16_t type, int slot, int32_t mode) {
    const bool input = mode == 3 || slot < ModuleSlotNum(type, mode) / 2;
    return slotNumber(slot) + (input ? "  E" : "  S");
}

QString kt610Slot(int slot, int32_t mode, int16_t state) {
    if (mode == 3 && slot + 1 == ModuleSlotNum(2, mode))
        return "Reset";
    if (state < 0)
        return slotNumber(slot);
    return slotNumber(slot) + (state == 1 ? "   I" : "  A");
}

}  // namespace

QString ModuleTypeName(int16_t type) {
    static const std::array<const char*, 10> names = {"-----", "KT410", "KT610", "6I6O", "12I",
                                                      "12O",   "24I",   "24O",   "IO",   "KTxxx"};
    if (type < 0 || type >= static_cast<int16_t>(names.size()))
        return "?????";
    return names[static_cast<size_t>(type)];
}

int16_t ModuleSlotNum(int16_t type, int32_t mode) {
    switch (type) {
        case 0:
            return 0;
        case 1:
            return mode == 3 ? 1 : 24;
        case 2:
            return mode == 2 ? 0 : mode == 3 ? 13 : 12;
        case 3:
            return mode == 3 ? 6 : 12;
        case 4:
        case 5:
            return 12;
        default:
            return 24;
    }
}

QString SlotName(int16_t type, int slot, int32_t mode, int16_t state) {
    switch (type) {
        case 1:
            return mode == 3 ? QString("Reset") : slotNumber(slot) + "  V";
        case 2:
            return kt610Slot(slot, mode, state);
        case 4:
        case 6:
            return slotNumber(slot) + "  E";
        case 5:
        case 7:
            return slotNumber(slot) + "  S";
        case 3:
        case 8:
            return halfInputsHalfOutputs(type, slot, mode);
        default:
            return "";
    }
}

bool VoieNoNf(int16_t word) {
    return (word & 0x3) == 1;
}

int VoieType(int16_t word) {
    return (word >> 2) & 0x3;
}
