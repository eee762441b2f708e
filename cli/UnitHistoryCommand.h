#pragma once

#include "CliCommand.h"

// unit-history [FILE] [--config CFG]
//
// Reads the history the unit keeps (UnitHistoryReader.h: its stored events, in blocks of 20, without
// telling the unit anything, so the events stay as they were for the event monitor) and prints one
// line per event, its six fields joined by tabs, the lines the history viewer shows (UTF-8); with
// FILE, writes them as a history file instead, whole or not at all. The scribe texts come from CFG,
// else from the unit's configuration, read first (with the progress bar on a terminal, as the read of
// the history itself).
//
// A read that stops part-way prints nothing and leaves FILE as it was: one line on stderr says how many
// of the stored events were read, and the exit status is the link result of the read that failed.
// Exit 73 when FILE cannot be written, 74 without the text database (the event texts come from it).
CliCommand UnitHistoryCliCommand();
