#pragma once

#include "CliCommand.h"

// monitor [--ticks N] [--history-dir DIR] [--period 0/1/2] [--config CFG]
//
// The event monitor's poll cycle without windows (PollCycle.h), a logger that can run as a service:
// the first tick at once, then one every second; every event the PC receives is appended to the
// history file of its period and printed (UTF-8, flushed at each tick), and the unit is told it was
// received (command 34). The scribe texts come from CFG, else from the unit's configuration, read
// first. History folder and period: the options, else the ini section "HistoFiles".
//
// Ends after N ticks, or at SIGINT or SIGTERM once the tick in progress is done (exit 0). Exit 69 when
// the unit's event transmission is off, 73 when the history folder does not exist or a history file
// cannot be written (after that tick, nothing of it confirmed to the unit); with --ticks, the link
// result of the last tick when its status read failed. A unit that stops answering (and answers
// again) is told on stderr once, and polling goes on.
CliCommand MonitorCliCommand();
