#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The seven columns shared by every event list (the monitor's two live lists, a history file's list,
// the history viewer): column 0 ("DateEvt", never shown) holds the line's sort key, columns 1-6 the
// six fields of an event line: date and time, module type, module, channel, event, scribe text.
namespace EventColumns {

inline constexpr int Count = 7;
inline constexpr int SortKey = 0;
inline constexpr int DateTime = 1;
inline constexpr int ModuleType = 2;
inline constexpr int Module = 3;
inline constexpr int Channel = 4;
inline constexpr int Event = 5;
inline constexpr int Scribe = 6;
inline constexpr int Fields = 6;  // columns 1-6

// The key of each column; a click on a column whose key holds "DATE" sorts on the sort key.
const std::array<QString, Count>& Keys();

// Text numbers of the titles of columns 1-6: those of the acknowledged list and of a history file
// (also the header of history files), and those of the list of alarms to acknowledge.
inline constexpr std::array<int, Fields> AckTitles = {1322, 1323, 1324, 1325, 1326, 1327};
inline constexpr std::array<int, Fields> NackTitles = {1311, 1312, 1313, 1314, 1315, 1316};

// A text lookup by number (GetText in the program, a table in tests).
using TextSource = std::function<QString(int number)>;
// The text store's lookup (GetText).
TextSource StoreTexts();

// The titles of columns 1-6 from their text numbers.
QStringList Titles(const std::array<int, Fields>& numbers, const TextSource& texts);

}  // namespace EventColumns
