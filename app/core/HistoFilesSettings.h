#pragma once

#include <QString>

// The ini section "HistoFiles": where the event history files go, their period and how many
// acknowledged lines the event monitor keeps.
namespace HistoFilesSettings {

inline constexpr int DefaultPeriod = 1;  // 0 a file per day, 1 per month, 2 per year
inline constexpr int DefaultAckMax = 500;

// "Path" as stored; the data directory when absent.
QString ReadPath();
// The folder to use: ReadPath() when it is an existing folder, else the data directory.
QString ReadDirectory();
void WritePath(const QString& path);

// "Period", the number it starts with clamped to 0..2.
int ReadPeriod();
void WritePeriod(int period);

// "AckMax" as stored (500 when absent).
int ReadAckMax();
// Writes n, or 500 when n is 0.
void WriteAckMax(int lines);

}  // namespace HistoFilesSettings
