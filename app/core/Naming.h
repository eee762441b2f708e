#pragma once

#include <QString>
#include <cstdint>

// Names of module types and of their slots (channels), and the two bit fields of a channel's
// configuration word. Pure functions: they keep no state and never fail.

// The name of a module type code as shown everywhere: "-----" for no module (0), "KT410" (1),
// "KT610" (2), "6I6O" (3), "12I" (4), "12O" (5), "24I" (6), "24O" (7), "IO" (8), "KTxxx" (9),
// "?????" for any other code.
QString ModuleTypeName(int16_t type);

// The number of slots of a module of this type. Callers pass mode 0, -1, 2 or 3; modes 2 and 3 select
// special counts (a KT410 shows one reset slot in mode 3, a KT610 none in mode 2 and 13 in mode 3, a
// 6I6O only its 6 inputs in mode 3).
int16_t ModuleSlotNum(int16_t type, int32_t mode);

// The label of a slot: its number from 1 written with two digits, then a kind letter after the
// format "00  " ("12  E", "13  S", "01  V"); "Reset" for the reset slot of modes 3. A KT610's slot
// shows its state: the number alone when the state is negative (not known), "   I" after it for 1,
// "  A" for any other state. Types 0, 9 and unknown types have no labels ("").
QString SlotName(int16_t type, int slot, int32_t mode, int16_t state);

// True when the contact kind (bits 0..1 of a channel configuration word) is 1.
bool VoieNoNf(int16_t word);

// The channel type: bits 2..3 of a channel configuration word, 0..3.
int VoieType(int16_t word);
