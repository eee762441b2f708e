#pragma once

#include <QStringList>
#include <QTextStream>

#include "CliCommand.h"

// "tavo-cli settings ...": provisioning of the settings database (tavo2.dat of the data directory).
//
//   settings set-password factory|config|config2|operation|transmission
//        stores the password read from `in` (one line; an empty line clears it) as a hash under tag
//        10, 11, 14, 12 or 13; nothing is printed
//   settings get TAG
//        prints the value of the tag; for the password tags 10 to 14 only "set" or "empty"
//   settings set TAG VALUE
//        stores VALUE under tag 20 (company name), 21 (address; line breaks stored as CR LF), 22 (logo
//        file name) or 30 (event transmission, "1" or "0")
//
// `args` are the words after "settings". Returns the exit status: 0 done, 64 usage error, 65 the
// database lacks the tag's row, 66 no password on the input, 74 the database cannot be opened or
// written. Errors are one line on `err`.
int RunSettingsCommand(const QStringList& args, QTextStream& out, QTextStream& err, QTextStream& in);

// The row of tavo-cli's command table: applies --data-dir, then runs RunSettingsCommand.
CliCommand SettingsCliCommand();
