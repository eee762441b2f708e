#pragma once

#include "CliCommand.h"

// module-settings MODULE [--slave N] [--speed B] [--bus-controller K] [--ack 0/1]: the communication
// settings of a KT410 or KT610 module, read through the unit and printed as
//   type=<code> name=<name> ack=<0/1> speed=<baud> slave=<n> bus-controller=<k>
// (a speed code outside the five known ones prints as speed=?<code>). With options, the settings are
// changed (the others written back as read), the command waited for, and the module detected and read
// again at its new slave number, whose settings are printed. A module is never moved to a slave
// number where another module answers.
CliCommand ModuleSettingsCliCommand();
