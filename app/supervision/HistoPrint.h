#pragma once

#include <QString>

#include "HistoTable.h"

class EventTableModel;
class Preview21;
class BackgroundReport;

// The history report of an event list, for the windows that show one (the event monitor's history
// file, the history viewer).
namespace HistoPrint {

// The list as the history report takes it: the titles of columns 1-6 and, for each line in display
// order, its columns 1-6 (column 0, the sort key, is not printed).
HistoTable TableOf(const EventTableModel& list);

// Builds the report of `list` into the viewer off the window's thread (BackgroundReport), with the
// print settings and texts of now; the viewer's document title is the report's title.
void Preview(BackgroundReport& builder, const EventTableModel& list);

// Prints the report of `list` titled `title` on the device of the print settings (after the printer
// page of the print settings), proposing `title` as the name of a PDF. True when printed.
bool Print(const EventTableModel& list, const QString& title);

}  // namespace HistoPrint
