#include "AlerionSettings.h"

#include <algorithm>
#include <climits>

#include "IniFile.h"
#include "NumberText.h"

namespace {

const QString kSection = QStringLiteral("Alerion");

// A stored twips value: the number the text starts with, within 0..INT_MAX; `fallback` when the key
// is absent or holds no number.
int readTwips(const QString& key, int fallback) {
    const QString text = GetIniParam(kSection, key, QString()).trimmed();
    if (text.isEmpty() || !(text[0].isDigit() || text[0] == '-' || text[0] == '+' || text[0] == '.'))
        return fallback;
    const double value = ReadLeadingNumber(text);
    return int(std::clamp(value, 0.0, double(INT_MAX)));
}

AlerionSettings::Widths readWidths(const QString& prefix, const AlerionSettings::Widths& fallback) {
    AlerionSettings::Widths widths{};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = readTwips(prefix + QString::number(i + 2), fallback[i]);
    return widths;
}

void writeWidths(const QString& prefix, const AlerionSettings::Widths& widths) {
    for (size_t i = 0; i < widths.size(); ++i)
        SetIniParam(kSection, prefix + QString::number(i + 2), QString::number(widths[i]));
}

}  // namespace

AlerionSettings AlerionSettings::Read() {
    AlerionSettings s;
    s.nackColumns = readWidths("NakCol", DesignedWidths);
    s.ackColumns = readWidths("AckCol", DesignedWidths);
    s.histoColumns = readWidths("Histo", s.ackColumns);
    s.separ = readTwips("Separ", DesignedSepar);
    return s;
}

void AlerionSettings::Write() const {
    writeWidths("NakCol", nackColumns);
    writeWidths("AckCol", ackColumns);
    writeWidths("Histo", histoColumns);
    SetIniParam(kSection, "Separ", QString::number(separ));
}

AlerionSettings::Widths AlerionSettings::ReadHistoColumns() {
    return readWidths("Histo", readWidths("AckCol", DesignedWidths));
}

void AlerionSettings::WriteHistoColumns(const Widths& widths) {
    writeWidths("Histo", widths);
}
