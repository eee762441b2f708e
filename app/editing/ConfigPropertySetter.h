#pragma once

#include <QString>
#include <QStringList>

class VigilMemClass;

// Sets properties of a configuration image by the names dump-config gives them (ConfigDump.h), as
// "NAME=VALUE": "VitesseModbusM=19200", "TexteStandard[3]=Porte", "ModuleType[5]=2",
// "VoieConfig[5][3]=4", "MiroirType[0][1][2]=1". Indices count from 0 as the dump's arrays do;
// booleans are 0 or 1 (true and false are accepted too); printer codes are hexadecimal bytes as the
// dump shows them ("1B 45", the spaces optional; empty for no code); texts are what the unit can hold
// (UnitText.h), at most as long as their field keeps (11 characters for a library text, 60 for a
// special text).
//
// The image's own rules decide what is accepted: a value the image would refuse (a speed outside its
// table, a number out of its range, an index out of range) is refused here, and so are a text the
// image would cut and a name that is not a stored property (Modified, Filename).
class ConfigPropertySetter {
public:
    // Sets one property; "" when it was set, else why the assignment was refused (the image is then
    // unchanged).
    static QString Set(VigilMemClass& image, const QString& assignment);

    // Sets every property or none: on the first refusal the image is left as it was and the reason,
    // naming the assignment, is returned.
    static QString SetAll(VigilMemClass& image, const QStringList& assignments);
};
