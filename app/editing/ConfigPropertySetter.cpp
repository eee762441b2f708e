/*
 * Applies text assignments of the form NAME[i][j]=VALUE to a configuration image through a table
 * that maps each property name to its index sizes and a setter. Set splits the assignment at the
 * first "=", parses the name and indices, turns away names that are not stored or not known,
 * checks every index, then runs the setter on a copy and stores the copy only when the setter
 * returns. Each value parser throws Refused with a reason; Set catches it and returns the reason
 * as text, with an empty string meaning success. SetAll works on one copy for the whole list and
 * keeps it only when every assignment succeeds.
 */
#include "ConfigPropertySetter.h"

#include <QRegularExpression>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "UnitText.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// A refused assignment: the reason travels up as the exception's text.
struct Refused {
    QString why;
};

using Indices = std::vector<int>;
using Setter = std::function<void(VigilMemClass&, const Indices&, const QString&)>;

struct Property {
    // "VoieConfig[3][5]" needs two indices, each checked against its size here before the setter
    // runs.
    std::vector<int> dimensions;  // the size of each index, outermost first
    Setter set;
};

// ---- values ----

long long integer(const QString& value, long long low, long long high) {
    bool ok = false;
    // Surrounding spaces are accepted and the number is read in base 10, so " 12 " passes and
    // "0x10" is refused.
    const long long n = value.trimmed().toLongLong(&ok);
    if (!ok)
        throw Refused{QString("\"%1\" is not a whole number").arg(value)};
    // Both bounds are inclusive.
    if (n < low || n > high)
        throw Refused{QString("%1 is outside %2..%3").arg(n).arg(low).arg(high)};
    return n;
}

bool boolean(const QString& value) {
    const QString v = value.trimmed();
    // Only these four spellings are accepted; "True" or "yes" are refused.
    if (v == "1" || v == "true")
        return true;
    if (v == "0" || v == "false")
        return false;
    throw Refused{QString("\"%1\" is not a boolean (0 or 1)").arg(value)};
}

int32_t speed(const QString& value) {
    // The value must equal an entry of SpeedTable exactly; the range check only turns away
    // non-numbers and huge values first.
    const long long bauds = integer(value, 0, 1'000'000);
    for (const int32_t offered : VigilMemClass::SpeedTable())
        if (offered == bauds)
            return offered;
    throw Refused{QString("%1 bauds is not a speed the unit knows").arg(bauds)};
}

QByteArray printerCode(const QString& value) {
    // Spaces are dropped, so "1B 45" and "1B45" give the same two bytes; an odd count of digits
    // fails the pattern, and an empty value gives an empty code.
    const QString digits = QString(value).remove(' ');
    static const QRegularExpression hexPairs("^([0-9A-Fa-f]{2})*$");
    if (!hexPairs.match(digits).hasMatch())
        throw Refused{QString("\"%1\" is not hexadecimal bytes (\"1B 45\")").arg(value)};
    const QByteArray code = QByteArray::fromHex(digits.toLatin1());
    if (code.contains('\0'))
        throw Refused{"a printer code cannot hold the byte 00"};
    // The field keeps one byte spare: a field of 8 takes at most 7 code bytes.
    if (code.size() > L::PrinterCodeSize - 1)
        throw Refused{QString("a printer code holds at most %1 bytes").arg(L::PrinterCodeSize - 1)};
    return code;
}

QByteArray text(const QString& value, int fieldSize) {
    // The length is counted in characters of the value, after checking that the unit can keep each
    // of them.
    if (!UnitText::CanHold(value))
        throw Refused{QString("\"%1\" holds a character the unit cannot keep").arg(value)};
    if (value.size() > fieldSize - 1)
        throw Refused{QString("the text holds at most %1 characters").arg(fieldSize - 1)};
    return UnitText::ToImage(value);
}

// ---- the properties, by their dump-config names ----

const std::map<QString, Property>& properties() {
    using I = const Indices&;
    using V = const QString&;
    const std::vector<int> none;
    const std::vector<int> channel = {L::ModuleCount, L::ChannelCount};
    const std::vector<int> mirror = {L::ModuleCount, L::ChannelCount, L::MirrorCount};
    // Built once on the first call; the dimension vectors above are copied into the entries at
    // that time.
    static const std::map<QString, Property> table = {
        {"ValidationAlerion", {none, [](VigilMemClass& im, I, V v) { im.setValidationAlerion(boolean(v)); }}},
        {"VitesseModbusE", {none, [](VigilMemClass& im, I, V v) { im.setVitesseModbusE(speed(v)); }}},
        {"VitesseModbusM", {none, [](VigilMemClass& im, I, V v) { im.setVitesseModbusM(speed(v)); }}},
        {"VitesseImp", {none, [](VigilMemClass& im, I, V v) { im.setVitesseImp(speed(v)); }}},
        {"ImpGestion", {none, [](VigilMemClass& im, I, V v) { im.setImpGestion(boolean(v)); }}},
        {"Imp80Cols", {none, [](VigilMemClass& im, I, V v) { im.setImp80Cols(boolean(v)); }}},
        {"ImpCodeChgt", {none, [](VigilMemClass& im, I, V v) { im.setImpCodeChgt(printerCode(v)); }}},
        {"ImpCodeRetN", {none, [](VigilMemClass& im, I, V v) { im.setImpCodeRetN(printerCode(v)); }}},
        {"TexteStandard",
         {{L::LibraryTextCount},
          [](VigilMemClass& im, I i, V v) { im.setTexteStandard(i[0], text(v, L::LibraryTextSize)); }}},
        {"ModuleType",
         {{L::ModuleCount},
          [](VigilMemClass& im, I i, V v) {
              // Any 16-bit type is taken here, not only the editor's 0..8.
              im.setModuleType(i[0], static_cast<int16_t>(integer(v, INT16_MIN, INT16_MAX)));
          }}},
        {"VoieConfig",
         {channel, [](VigilMemClass& im, I i,
                      V v) { im.setVoieConfig(i[0], i[1], static_cast<int>(integer(v, 0, 255))); }}},
        {"ScribStdText",
         {channel,
          [](VigilMemClass& im, I i, V v) {
              // 0 is allowed (no library text); library numbers run from 1 to LibraryTextCount.
              im.setScribStdText(i[0], i[1], static_cast<int>(integer(v, 0, L::LibraryTextCount)));
          }}},
        {"ScribPrint",
         {channel, [](VigilMemClass& im, I i, V v) { im.setScribPrint(i[0], i[1], boolean(v)); }}},
        {"ScribCdg", {channel, [](VigilMemClass& im, I i, V v) { im.setScribCdg(i[0], i[1], boolean(v)); }}},
        {"ScribSpeText",
         {channel,
          [](VigilMemClass& im, I i, V v) {
              im.setScribSpeText(i[0], i[1], static_cast<int>(integer(v, 0, L::MaxScribSpeText)));
          }}},
        {"ScribTexte",
         {{L::SpecialTextCount},
          [](VigilMemClass& im, I i, V v) { im.setScribTexte(i[0], text(v, L::SpecialTextSize)); }}},
        {"MiroirModule",
         {mirror,
          [](VigilMemClass& im, I i, V v) {
              // Mirror targets store modules from 1, so the range ends at ModuleCount itself.
              im.setMiroirModule(i[0], i[1], i[2], static_cast<int>(integer(v, 0, L::ModuleCount)));
          }}},
        {"MiroirVoie",
         {mirror,
          [](VigilMemClass& im, I i, V v) {
              im.setMiroirVoie(i[0], i[1], i[2], static_cast<int>(integer(v, 0, L::ChannelCount)));
          }}},
        {"MiroirType",
         {mirror, [](VigilMemClass& im, I i,
                     V v) { im.setMiroirType(i[0], i[1], i[2], static_cast<int>(integer(v, 0, 3))); }}},
    };
    return table;
}

// NAME[i][j]... into the name and its indices.
std::pair<QString, Indices> parseName(const QString& target) {
    // At most nine digits per index keeps toInt within int: 999999999 fits.
    static const QRegularExpression form("^([A-Za-z0-9]+)((?:\\[\\d{1,9}\\])*)$");
    const QRegularExpressionMatch match = form.match(target.trimmed());
    if (!match.hasMatch())
        throw Refused{QString("\"%1\" is not a property name").arg(target)};
    Indices indices;
    static const QRegularExpression index("\\[(\\d+)\\]");
    for (auto it = index.globalMatch(match.captured(2)); it.hasNext();)
        indices.push_back(it.next().captured(1).toInt());
    return {match.captured(1), indices};
}

void checkIndices(const QString& name, const Property& property, const Indices& indices) {
    // The count must match exactly, so a whole-table name such as "ModuleType" without an index is
    // refused.
    if (indices.size() != property.dimensions.size())
        throw Refused{QString("%1 takes %2 index(es)").arg(name).arg(property.dimensions.size())};
    for (size_t d = 0; d < indices.size(); ++d)
        if (indices[d] < 0 || indices[d] >= property.dimensions[d])
            throw Refused{QString("index %1 of %2 is outside 0..%3")
                              .arg(indices[d])
                              .arg(name)
                              .arg(property.dimensions[d] - 1)};
}

}  // namespace

QString ConfigPropertySetter::Set(VigilMemClass& image, const QString& assignment) {
    try {
        // Only the first "=" splits, so the value may itself hold "=".
        const qsizetype equals = assignment.indexOf('=');
        if (equals < 0)
            throw Refused{"NAME=VALUE expected"};
        const auto [name, indices] = parseName(assignment.left(equals));
        if (name == "Modified" || name == "Filename")
            throw Refused{name + " is not stored in the configuration"};
        const auto it = properties().find(name);
        if (it == properties().end())
            throw Refused{QString("%1 is not a property of the configuration").arg(name)};
        checkIndices(name, it->second, indices);
        // The setter works on a copy: when it throws Refused, the image is left as it was. Only
        // Refused is caught here.
        VigilMemClass edited = image;
        it->second.set(edited, indices, assignment.mid(equals + 1));
        image = edited;
        return {};
    } catch (const Refused& refused) {
        return refused.why;
    }
}

QString ConfigPropertySetter::SetAll(VigilMemClass& image, const QStringList& assignments) {
    // On the first failure the result names that assignment, such as "Imp80Cols=2: "2" is not a
    // boolean (0 or 1)", and the assignments before it are dropped with the copy.
    VigilMemClass edited = image;
    for (const QString& assignment : assignments)
        if (const QString why = Set(edited, assignment); !why.isEmpty())
            return QString("%1: %2").arg(assignment, why);
    image = edited;
    return {};
}
