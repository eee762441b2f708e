/*
 * Lists where two configuration images differ by rendering each through ConfigDump::ToJson,
 * parsing both back into JSON objects and walking the top-level keys in the order the dump text
 * itself writes them. Arrays are descended index by index, so each differing leaf gets its own
 * bracketed name. SectionOf later sorts such names into summary groups by the property name in
 * front of the first bracket.
 */
#include "ConfigDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "ConfigDump.h"
#include "VigilMemClass.h"

namespace {

QJsonObject dumpOf(const VigilMemClass& image) {
    return QJsonDocument::fromJson(ConfigDump::ToJson(image)).object();
}

QString shown(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return value.toBool() ? "true" : "false";
        case QJsonValue::Double:
            // Every number in the dump is an integer, so it is shown without a fraction.
            return QString::number(value.toInteger());
        case QJsonValue::String:
            return '"' + value.toString() + '"';
        default:
            return QString();  // both dumps have the same shape: no other kind is ever compared
    }
}

void compare(const QString& name, const QJsonValue& a, const QJsonValue& b,
             std::vector<ConfigDifference>& out) {
    if (a.isArray() && b.isArray()) {
        const QJsonArray left = a.toArray();
        const QJsonArray right = b.toArray();
        // Runs to the longer array's length. The channel value at module 5, channel 2 is named
        // VoieConfig[5][2] after two levels of recursion.
        for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i)
            compare(QString("%1[%2]").arg(name).arg(i), left.at(i), right.at(i), out);
        return;
    }
    if (a != b)
        out.push_back({name, shown(a), shown(b)});
}

}  // namespace

std::vector<ConfigDifference> ConfigDiff::Compare(const VigilMemClass& before, const VigilMemClass& after) {
    const QJsonObject a = dumpOf(before);
    const QJsonObject b = dumpOf(after);
    std::vector<ConfigDifference> out;
    // The dump's own order, which QJsonObject does not keep.
    const QByteArray dump = ConfigDump::ToJson(before);
    QStringList order;
    // Top-level keys are the only dump lines that start with two spaces and a quote, because item
    // lines are indented four or six. For a line such as   "ImpGestion": true, the name is the
    // text from index 3 up to the next quote.
    for (const QByteArray& line : dump.split('\n'))
        if (line.startsWith("  \""))
            order << QString::fromUtf8(line.mid(3, line.indexOf('"', 3) - 3));
    for (const QString& name : order) {
        if (name == "Modified" || name == "Filename")
            continue;
        compare(name, a.value(name), b.value(name), out);
    }
    return out;
}

QString ConfigDiff::SectionOf(const QString& property) {
    const QString name = property.section('[', 0, 0);
    // Indices are cut off first, so ScribTexte[3] is tested as ScribTexte. It must be matched as
    // texts here before the Scrib prefix below claims it for channels.
    if (name.startsWith("Imp") || name == "VitesseImp")
        return "printer";
    if (name == "ModuleType")
        return "modules";
    if (name == "TexteStandard" || name == "ScribTexte")
        return "texts";
    if (name.startsWith("Miroir"))
        return "mirrors";
    if (name == "VoieConfig" || name.startsWith("Scrib"))
        return "channels";
    return "settings";
}
