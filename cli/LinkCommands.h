#pragma once

#include <vector>

#include "CliCommand.h"

// The link-level commands of tavo-cli: status, read-registers, write-registers, send-command, time,
// set-time, version, detect. Each talks to the unit of the global options through the command layer
// (or, for raw registers, the link itself) and exits with the link or command result.
std::vector<CliCommand> LinkCommands();
