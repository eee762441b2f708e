#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "EventTableModel.h"
#include "HistoryFailure.h"

// Reading a history file back into a list, and saving a list as a history file (HistoryLogger.h
// describes the format).

struct HistoryFileLines {
    std::vector<EventRow::Columns> lines;   // in file order
    std::optional<HistoryFailure> failure;  // the file could not be read: no lines
};

// The lines of a history file. The first line (the header) is dropped; every other line is taken on
// its own: its CR removed, an empty line skipped, its fields (SplitEventLine) put in columns 1-6, and
// column 0 given the sort key of field 1 when it is a valid date and time (empty otherwise). The
// file must be a regular file.
HistoryFileLines ReadHistoryFile(const QString& path);

// Loads a history file into `list`: the list is cleared, then filled with its lines. The failure, if
// any (the list is then left empty).
std::optional<HistoryFailure> LoadHistoryFile(const QString& path, EventTableModel& list);

// The bytes of a history file holding the lines of `list` in display order under the list's titles:
// the header (the titles of columns 1-6 joined by tabs), then for every line its columns 1-6 joined by
// tabs, each line ending in CR LF. Every line has its six columns, so a file so written loads back
// into the same column texts.
QByteArray HistoryFileBytes(const EventTableModel& list);

// Writes HistoryFileBytes(list) to `path`, whole or not at all (an existing file is replaced).
std::optional<HistoryFailure> SaveHistoryFile(const QString& path, const EventTableModel& list);
