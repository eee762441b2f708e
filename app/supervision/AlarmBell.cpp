/*
 * Flips the caption's boldness on each poll while alarms wait, and beeps on bold unless silenced.
 */
#include "AlarmBell.h"

bool AlarmBell::Poll(bool alarmsWaiting) {
    if (!alarmsWaiting) {
        bold_ = false;
        return false;
    }
    bold_ = !bold_;
    return bold_ && !Silenced();
}
