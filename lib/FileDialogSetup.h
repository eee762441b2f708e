#pragma once

#include <QString>
#include <QStringList>

// The pure parts of the file dialog: turning the library's filter text into the dialog's name filters,
// choosing the filter to select, and shaping the result of a multiple selection.

// "Text files|*.txt;*.log|All files|*.*" gives "Text files (*.txt *.log)" and "All files (*)": each
// description with its patterns, ";" between patterns becoming a space and "*.*" becoming "*" (every
// file, with or without an extension). A description that already ends with its patterns in
// parentheses is not given them twice. A description without a pattern is left out.
QStringList NameFiltersFromPairs(const QString& sFilter);

// The 0-based name filter to select for the 1-based filter number given (0, or a number beyond the
// list, selects the first); -1 when there is no filter.
int FilterToSelect(int nFilterIndex, int filterCount);

// The result of a confirmed dialog: the path of the one file chosen; for several files chosen, their
// folder followed by their names, each after a NUL character ("dir\0a.txt\0b.txt").
QString JoinSelection(const QStringList& files);
