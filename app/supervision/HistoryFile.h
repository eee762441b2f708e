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
//
// History files are code page 1252 text. A file that is valid UTF-8 and holds other characters than
// ASCII is read as UTF-8 (HistoryFileIsUtf8): a file another tool wrote in UTF-8 then shows its own
// characters, and a file in code page 1252 with accented letters is never valid UTF-8 in practice.
//
// The texts that repeat from line to line are shared between the lines, so a year of a busy site's
// events fits in a modest amount of memory.
HistoryFileLines ReadHistoryFile(const QString& path);

// Whether the bytes of a history file are to be read as UTF-8 rather than code page 1252.
bool HistoryFileIsUtf8(const QByteArray& bytes);

// Loads a history file into `list`: the list is cleared, then filled with its lines. The failure, if
// any (the list is then left empty).
std::optional<HistoryFailure> LoadHistoryFile(const QString& path, EventTableModel& list);

// The bytes of a history file holding the lines of `list` in display order under the list's titles:
// the header (the titles of columns 1-6 joined by tabs), then for every line its columns 1-6 joined by
// tabs, each line ending in CR LF. Every line has its six columns, so a file so written loads back
// into the same column texts. The file is code page 1252 when every text of the list has a byte
// there (HistoryListFitsCp1252), else UTF-8, so that no character is lost.
QByteArray HistoryFileBytes(const EventTableModel& list);
bool HistoryListFitsCp1252(const EventTableModel& list);

// Writes HistoryFileBytes(list) to `path`, whole or not at all (an existing file is replaced).
std::optional<HistoryFailure> SaveHistoryFile(const QString& path, const EventTableModel& list);
