#pragma once

#include <string>

// The line settings of a serial port as the settings string "speed,parity,data bits,stop bits"
// ("9600,n,8,1"). Parity is one of n, e, o, m, s (either case); data bits 5 to 8; stop bits 1 or 2.
struct SerialSettings {
    int speed = 9600;
    char parity = 'n';  // lower case
    int dataBits = 8;
    int stopBits = 1;

    // Raises error 380 when the string is not four well-formed fields.
    static SerialSettings Parse(const std::string& text);
};
