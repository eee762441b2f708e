/*
 * Sends a unit's history commands with only the command code set, waiting for erase (33) and not
 * for print (54).
 */
#include "UnitHistoryCommands.h"

#include "CommFunctions.h"

namespace {

int32_t send(TavoComCtrl& link, int16_t unit, uint8_t code, bool wait) {
    VigilCommand command;
    command.Code = code;
    return SendCommand(link, unit, command, wait);
}

}  // namespace

int32_t EraseUnitHistory(TavoComCtrl& link, int16_t unit) {
    return send(link, unit, 33, true);
}

int32_t PrintUnitHistory(TavoComCtrl& link, int16_t unit) {
    return send(link, unit, 54, false);
}
