/*
 * Reads and writes the "Alerion" ini section. Each width key is a prefix followed by the column
 * number 2..7, and readTwips parses each one. Write gathers every key into one list, so
 * SetIniParams rewrites the section once. The history widths fall back to the acknowledged-list
 * widths, so Read must fill ackColumns before histoColumns.
 */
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
    // Text that starts with anything but a digit, sign or point is not a number and keeps the
    // fallback: "abc" gives the fallback.
    if (text.isEmpty() || !(text[0].isDigit() || text[0] == '-' || text[0] == '+' || text[0] == '.'))
        return fallback;
    const double value = ReadLeadingNumber(text);
    // Negative numbers clamp to 0 before the int conversion, so "-300" gives 0.
    return int(std::clamp(value, 0.0, double(INT_MAX)));
}

AlerionSettings::Widths readWidths(const QString& prefix, const AlerionSettings::Widths& fallback) {
    AlerionSettings::Widths widths{};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = readTwips(prefix + QString::number(i + 2), fallback[i]);
    return widths;
}

using Items = QList<std::pair<QString, QString>>;

void addWidths(Items& items, const QString& prefix, const AlerionSettings::Widths& widths) {
    for (size_t i = 0; i < widths.size(); ++i)
        items.append({prefix + QString::number(i + 2), QString::number(widths[i])});
}

}  // namespace

AlerionSettings AlerionSettings::Read() {
    AlerionSettings s;
    s.nackColumns = readWidths("NakCol", DesignedWidths);
    s.ackColumns = readWidths("AckCol", DesignedWidths);
    // A missing "Histo" key takes the width just read for the acknowledged list, which is itself
    // the designed width when absent.
    s.histoColumns = readWidths("Histo", s.ackColumns);
    s.separ = readTwips("Separ", DesignedSepar);
    return s;
}

// One rewrite of the ini file for the whole section.
void AlerionSettings::Write() const {
    Items items;
    addWidths(items, "NakCol", nackColumns);
    addWidths(items, "AckCol", ackColumns);
    addWidths(items, "Histo", histoColumns);
    items.append({"Separ", QString::number(separ)});
    SetIniParams(kSection, items);
}

AlerionSettings::Widths AlerionSettings::ReadHistoColumns() {
    // The same fallback chain as Read, without touching the other keys.
    return readWidths("Histo", readWidths("AckCol", DesignedWidths));
}

void AlerionSettings::WriteHistoColumns(const Widths& widths) {
    Items items;
    addWidths(items, "Histo", widths);
    SetIniParams(kSection, items);
}
