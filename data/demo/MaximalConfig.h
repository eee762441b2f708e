#pragma once

#include "VigilMemClass.h"

// The largest configuration a unit can hold, for tests and benchmarks: 64 modules of types 1..9, every
// channel with a configuration byte, scribe flags, a library text and a special text, 20 mirror
// entries on every channel, all 25 library texts (11 characters) and special texts 1..319 (60
// characters, accented), both printer codes at 19 bytes. Every object a transfer knows is moved, and a
// write to a unit followed by a read gives the same image back.
class MaximalConfig {
public:
    static VigilMemClass Make();
};
