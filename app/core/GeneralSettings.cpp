/*
 * Reads and writes the keys of the ini section "General" through GetIniParam and SetIniParam, so
 * each call goes to the file, and a missing key reads as the default given here.
 */
#include "GeneralSettings.h"

#include <limits>

#include "IniFile.h"
#include "IniNumber.h"

namespace {
const QString kSection = QStringLiteral("General");
constexpr long long kIntMin = std::numeric_limits<int>::min();
constexpr long long kIntMax = std::numeric_limits<int>::max();
}  // namespace

namespace GeneralSettings {

QString ReadLanguage() {
    return GetIniParam(kSection, "Language", "");
}

void WriteLanguage(const QString& language) {
    SetIniParam(kSection, "Language", language);
}

bool ReadPreviewOpen() {
    // Any nonzero leading number counts as open: "2.7" reads as 2, so the result is true. A value
    // outside the int range throws from IniInteger.
    return IniInteger(GetIniParam(kSection, "Preview", "0"), kIntMin, kIntMax) != 0;
}

void WritePreviewOpen(bool open) {
    SetIniParam(kSection, "Preview", open ? "1" : "0");
}

int ReadConfigTab() {
    // IniInteger has already bounded the value to the int range, so the cast keeps it unchanged.
    return int(IniInteger(GetIniParam(kSection, "ConfigTab", "0"), kIntMin, kIntMax));
}

void WriteConfigTab(int tab) {
    SetIniParam(kSection, "ConfigTab", QString::number(tab));
}

QString ReadLastFolder() {
    return GetIniParam(kSection, "LastFolder", "");
}

void WriteLastFolder(const QString& folder) {
    SetIniParam(kSection, "LastFolder", folder);
}

}  // namespace GeneralSettings
