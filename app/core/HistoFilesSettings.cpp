/*
 * Gives typed access to the ini section "HistoFiles". Numeric values are read by their leading
 * number and kept within int, and a missing or unusable folder falls back to the data directory.
 */
#include "HistoFilesSettings.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

#include "DataDirectory.h"
#include "IniFile.h"
#include "NumberText.h"

namespace {
const QString kSection = QStringLiteral("HistoFiles");

// The number a value starts with (0 when none), within the integers.
int storedInt(const QString& key, int fallback) {
    // The default goes in as text, so an absent key reads as the default itself; a text with no
    // leading number reads as 0.
    const double value = ReadLeadingNumber(GetIniParam(kSection, key, QString::number(fallback)));
    // Clamping in double first keeps the conversion to int within range, so "1e12" becomes
    // INT_MAX.
    return int(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}
}  // namespace

namespace HistoFilesSettings {

QString ReadPath() {
    return GetIniParam(kSection, "Path", DataDirectory::Path());
}

QString ReadDirectory() {
    const QString path = ReadPath();
    return QFileInfo(path).isDir() ? path : DataDirectory::Path();
}

void WritePath(const QString& path) {
    SetIniParam(kSection, "Path", path);
}

int ReadPeriod() {
    // An out-of-range period is pulled to the nearest valid one: "5" reads as 2 and "-1" reads as
    // 0.
    return std::clamp(storedInt("Period", DefaultPeriod), 0, 2);
}

void WritePeriod(int period) {
    SetIniParam(kSection, "Period", QString::number(period));
}

int ReadAckMax() {
    return storedInt("AckMax", DefaultAckMax);
}

void WriteAckMax(int lines) {
    // A 0 is replaced by the default rather than stored, so reading it back gives 500.
    SetIniParam(kSection, "AckMax", QString::number(lines == 0 ? DefaultAckMax : lines));
}

}  // namespace HistoFilesSettings
