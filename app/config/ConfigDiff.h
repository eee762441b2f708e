#pragma once

#include <QString>
#include <vector>

class VigilMemClass;

// The stored properties in which two images differ, named as dump-config names them
// ("TexteStandard[3]", "VoieConfig[5][2]", "MiroirModule[0][1][4]"), in the dump's order. The file name
// and the modified flag are not part of a configuration and are never compared.
struct ConfigDifference {
    QString property;
    QString before;  // as the dump shows it: a number, true/false, or a quoted text
    QString after;
};

class ConfigDiff {
public:
    static std::vector<ConfigDifference> Compare(const VigilMemClass& before, const VigilMemClass& after);

    // The part of the configuration a property belongs to, for a summary: "settings", "printer",
    // "modules", "channels", "texts" or "mirrors".
    static QString SectionOf(const QString& property);
};
