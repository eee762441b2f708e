#pragma once

#include <vector>

#include "CliCommand.h"

// The report commands of tavo-cli, on the same report builders as the program (app/printing):
//   print-config CFG --pdf OUT   the configuration report of a configuration file as a PDF;
//   print-history HIS --pdf OUT  the history report of a history file as a PDF (titled with its name);
//   printers                     one line per device, the "PDF file" device first.
// The reports take the print settings of the ini file (section "Print", with the PDF device in place
// of the printer), the texts of the text database in the user's language ("General"/"Language") and,
// for the configuration report, the company of the settings database. The PDF is written whole or not
// at all: a report that fails leaves no file (an existing one keeps its content).
//
// Exit status: 64 usage; 65 a file that is not a configuration file; 66 an input file missing or
// unreadable; 73 the PDF cannot be written; 74 a database that cannot be opened, or another error;
// 78 a print setting of the ini file that the report cannot take (StoredPrintSettingFault).
// These commands draw pages: tavo-cli runs them with Qt's offscreen platform (no display needed).
std::vector<CliCommand> PrintCommands();
