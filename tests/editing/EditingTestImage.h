#pragma once

#include "VigilMemClass.h"

// A small configuration for the editor's tests (modules and channels as the user counts them):
//   module 1 KT410, 2 KT610, 3 6I6O, 4 IO, 5 KTxxx (type 9), 6 type 12 (unknown), 7 12I, 8 24I;
//   module 4 channel 1: kind 1 (fault), NF; channel 2: kind 0, NO; module 7 channels 1-2: kind 1, NO;
//   module 8 channel 1: kind 0, NF;
//   library texts 1 "Boiler", 2 "Pump", 3 "Tank";
//   module 4 channel 1: library text 2, special text 7 "Low pressure", print;
//   module 4 channel 2: library text 1, special text 3 "" (a label without its own text), watchdog;
//   module 8 channel 1: library text 3, special text 300 "High number", print;
//   special text 9 "Orphan" that no channel refers to;
//   module 4 channel 1 mirrors: 7/1 P, 8/2 I;
//   speeds: panel bus 19200, printer 4800, supervision 9600; printer management on, 80 columns;
//   change code 1B 45, return code 1B 46.
// The image is not marked modified.
VigilMemClass EditingTestImage();
