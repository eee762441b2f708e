#pragma once

#include <QString>
#include <cstdint>

class TavoComCtrl;

// Whether the unit answers, asked before a command that needs it: one read of its status word, with
// nothing reported on the way, so that the caller can tell the user once, in plain words, what went
// wrong and on which device.
struct UnitAnswer {
    int32_t result = 0;    // 0 when the unit answered with a usable status word, else the link result
    int16_t status = 0;    // the status word when it answered
    long errorNumber = 0;  // an error that stopped the read (the port), with its detail
    QString detail;
    QString device;  // the device of the link's port, "" when it has none

    bool Answered() const { return result == 0 && errorNumber == 0; }
};

UnitAnswer AskUnit(TavoComCtrl& link, int16_t unit);

// The device of the link's port number, "" when it has none.
QString DeviceOf(const TavoComCtrl& link);
