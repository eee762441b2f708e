#pragma once

#include <vector>

#include "CliCommand.h"

// The configuration commands of tavo-cli:
//   new-config FILE     writes a new, empty configuration file;
//   dump-config FILE    prints every property of a configuration file as JSON;
//   read-config FILE    reads the unit's configuration and saves it to FILE;
//   write-config FILE   writes FILE's configuration into the unit;
//   config-set FILE NAME=VALUE...  sets properties of FILE by their dump-config names
//                       (ConfigPropertySetter.h); a refused value changes nothing and exits 65.
// The transfers show a progress bar with the phase on stderr when it is a terminal and exit with the
// transfer's result. File errors exit with 65 (not a configuration file), 66 (cannot be read) or 73
// (cannot be written).
std::vector<CliCommand> ConfigCommands();

class CliContext;
class QString;
class VigilMemClass;

// The image of a configuration file; throws CliError 65 (not a configuration file) or 66 (cannot be
// read).
VigilMemClass ReadConfigurationFile(const QString& path);

// Reads the unit's configuration into `image` on the run's link, with the progress bar on a terminal;
// the exit status (0, or the transfer's result). `name` names the command in messages.
int ReadUnitConfiguration(CliContext& ctx, VigilMemClass& image, const QString& name);
