#pragma once

#include <QStringList>
#include <vector>

// The table the history report prints, as any list hands it over: the heading of each printed column
// and, for each row, its cells in the same order (a row with fewer cells has empty ones at its end).
// The history lists give their six event columns: date and time, module type, module, channel, event,
// scribe text.
struct HistoTable {
    QStringList headers;
    std::vector<QStringList> rows;
};
