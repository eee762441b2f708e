#pragma once

#include <QStringList>
#include <QTextStream>

#include "CliContext.h"

// The whole of tavo-cli as a function: parses the arguments (without the program name), runs the
// command and returns the exit status. Results go to `out`, errors to `err` in one line each (error
// reports of the program's core included), `in` serves commands that read input. `opener` replaces
// how the link is opened (tests give a scripted one); by default it is the serial port or the
// simulated unit that the options name.
int RunTavoCli(const QStringList& arguments, QTextStream& out, QTextStream& err, QTextStream& in,
               LinkOpener opener = {});

// Whether the command of these arguments draws pages (CliCommand::drawsPages): main() then makes the
// graphical application (offscreen) they need. False for arguments that do not parse.
bool CommandDrawsPages(const QStringList& arguments);

// The usage text of --help.
QString TavoCliUsage();
