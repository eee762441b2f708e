#pragma once

#include <QByteArray>
#include <QString>

#include "VigilMemClass.h"

// A site configuration written as readable JSON (sim/demo/demo-site.json describes the format in its
// "about" entry). The source is checked strictly: a text that does not fit its field or does not
// survive the unit's code page, a channel that refers to texts without a scribe flag (the unit would
// not keep it), a special text no printed channel uses, a number out of range: each is refused with a
// message naming the entry. A source that passes gives an image that a write to a unit and a read
// back return unchanged.
class DemoSite {
public:
    // Fills `image` (expected fresh) from the JSON source; false and a message on the first fault.
    static bool FromJson(const QByteArray& json, VigilMemClass& image, QString& error);
    static bool FromFile(const QString& path, VigilMemClass& image, QString& error);
};
