#pragma once

#include <vector>

#include "CliCommand.h"

// The module commands of tavo-cli, on the same core as the module status panel and the module list:
//   module-status MODULE  the module's detected type, its horn and the lamp of each channel;
//   module-scan           the configured and the detected type of the 64 modules.
std::vector<CliCommand> ModuleCommands();
