#pragma once

#include <QByteArray>

class VigilMemClass;

// Every property of an image as JSON (UTF-8), keyed by property name in a fixed order: texts as text
// (code page 1252 shown as Unicode), printer codes as hex bytes ("1B 45"), indexed properties as arrays
// (module, then channel, then mirror entry), one innermost array per line so that two dumps compare
// well with diff.
class ConfigDump {
public:
    static QByteArray ToJson(const VigilMemClass& image);
};
