#pragma once

#include <QString>
#include <cstdint>

// The main program's own copies of four byte and hexadecimal helpers. They compute exactly what
// HexFunctions (common/) computes, but an error inside them does not reach the caller: it is handed
// to the error report as "HexFunctions.<Name>" and the function returns 0, or "" for the texts.
//
// The arguments are wider than the results so that a value that does not fit is caught here and
// reported, rather than being silently cut by the conversion at the call:
//   HiByte: -32768..65535;  Hex2: 0..255;  Hex4: -32768..65535 (the 16-bit pattern is shown).
namespace ReportingHex {

uint8_t HiByte(int64_t word);
uint8_t LoByte(int64_t word);
QString Hex2(int64_t value);
QString Hex4(int64_t value);

}  // namespace ReportingHex
