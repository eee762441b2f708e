#pragma once

#include <cstdint>

class TavoComCtrl;

// What the unit does with its own history on request; each returns the link's result (0 accepted).
// Erasing it (command 33) is waited for, so that a read that follows sees the emptied history.
int32_t EraseUnitHistory(TavoComCtrl& link, int16_t unit);
// Printing it on the unit's own printer (command 54); the unit prints at its own pace.
int32_t PrintUnitHistory(TavoComCtrl& link, int16_t unit);
