/*
 * Reads a JSON site description into a VigilMemClass image and checks each value as it is stored.
 * FromFile reads the bytes and puts the path in front of any message. FromJson parses the bytes
 * and hands the root object to fill, which sets the global settings, then the library texts, then
 * the modules with their channels and mirrors, and last the special texts. Every check throws
 * SourceError with a message naming the entry, and FromJson turns the first one into false plus
 * that message. fill writes into the image as it goes, so when a source is refused, the entries
 * before the fault are already set.
 */
#include "DemoSite.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <set>
#include <stdexcept>

#include "CodePage.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

// The only exception type the checks throw. FromJson catches only this type, so any other
// exception passes through FromJson to its caller.
struct SourceError : std::runtime_error {
    explicit SourceError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

int intIn(const QJsonValue& v, int low, int high, const QString& what) {
    // A value that toInt does not return unchanged, such as 2.5, fails the comparison. A string or
    // a missing value fails isDouble.
    if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInt()) || v.toInt() < low ||
        v.toInt() > high) {
        throw SourceError(QString("%1: expected a whole number %2..%3").arg(what).arg(low).arg(high));
    }
    return v.toInt();
}

// Code page 1252 bytes of a source text, which must fit `maxChars` and come back the same from the unit.
QByteArray unitText(const QJsonValue& v, int maxChars, const QString& what) {
    if (!v.isString())
        throw SourceError(what + ": expected a text");
    const QString text = v.toString();
    const QByteArray bytes = UnicodeToCp1252(text);
    // A character with no code page 1252 byte does not survive the round trip, so the comparison
    // catches it.
    if (Cp1252ToUnicode(bytes) != text)
        throw SourceError(what + ": a character is not in code page 1252");
    // The same round trip through the unit's code page: a 1252 byte with no 437 counterpart comes
    // back different.
    if (OemToAnsi(AnsiToOem(bytes)) != bytes) {
        throw SourceError(what + ": a character does not exist in the unit's code page 437");
    }
    if (bytes.contains('\0'))
        throw SourceError(what + ": zero character");
    // The limit counts bytes, and each byte here is one code page 1252 character.
    if (bytes.size() > maxChars)
        throw SourceError(QString("%1: longer than %2 characters").arg(what).arg(maxChars));
    return bytes;
}

QByteArray printerCode(const QJsonValue& v, const QString& what) {
    // An absent key gives an empty code. A present value must be a string of hex tokens separated
    // by spaces.
    if (v.isUndefined())
        return {};
    if (!v.isString())
        throw SourceError(what + ": expected hex bytes such as \"1B 45\"");
    QByteArray code;
    for (const QString& token : v.toString().split(' ', Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint byte = token.toUInt(&ok, 16);
        // Each token must be exactly two hex digits and must not be 00: "1B 45" gives the bytes
        // 0x1B and 0x45, while "1B 0" and "00" are refused.
        if (!ok || token.size() != 2 || byte == 0)
            throw SourceError(what + ": bad byte \"" + token + "\"");
        code.append(static_cast<char>(byte));
    }
    // The code must stay shorter than L::PrinterCodeSize.
    if (code.size() >= L::PrinterCodeSize)
        throw SourceError(what + ": more than 19 bytes");
    return code;
}

void speed(const QJsonObject& site, const char* key, void (VigilMemClass::*set)(int32_t),
           int32_t (VigilMemClass::*get)() const, VigilMemClass& image) {
    if (!site.contains(key))
        return;
    const int32_t bauds = intIn(site[key], 1, 112000, key);
    (image.*set)(bauds);
    if ((image.*get)() != bauds)
        throw SourceError(QString(key) + ": not a speed of the unit");
}

void mirror(const QJsonValue& v, int m, int c, int entry, VigilMemClass& image, const QString& what) {
    // Matches entries such as "3/12 P", meaning module 3, channel 12, type P, with spaces allowed
    // around each part.
    static const QRegularExpression form(R"(^\s*(\d+)\s*/\s*(\d+)\s+([IPR])\s*$)");
    const auto match = form.match(v.toString());
    if (!v.isString() || !match.hasMatch())
        throw SourceError(what + ": expected \"module/channel I|P|R\"");
    const int module = match.captured(1).toInt();
    const int channel = match.captured(2).toInt();
    if (module < 1 || module > L::ModuleCount || channel < 1 || channel > L::ChannelCount) {
        throw SourceError(what + ": no such module or channel");
    }
    image.setMiroirModule(m, c, entry, module);
    image.setMiroirVoie(m, c, entry, channel);
    image.setMiroirType(m, c, entry, QString("IPR").indexOf(match.captured(3)));
}

void channel(const QJsonObject& ch, int m, VigilMemClass& image, std::set<int>& usedSpecials,
             const QString& where) {
    // The source counts channels from 1, and the image setters take the 0-based index.
    const int c = intIn(ch["channel"], 1, L::ChannelCount, where + " channel") - 1;
    const QString what = QString("%1 channel %2").arg(where).arg(c + 1);
    const QString contact = ch["contact"].toString("NO");
    if (contact != "NO" && contact != "NF")
        throw SourceError(what + ": contact is NO or NF");
    const int kind = ch.contains("kind") ? intIn(ch["kind"], 0, 2, what + " kind") : 0;
    // Bit 0 is set for NF and the kind goes into bits 2 and up: NF with kind 2 gives 1 | 8 = 9.
    image.setVoieConfig(m, c, (contact == "NF" ? 1 : 0) | (kind << 2));

    const bool print = ch["print"].toBool(false);
    const bool watchdog = ch["watchdog"].toBool(false);
    // Zero stands for no text, which is why absent keys give 0 and the ranges start at 1.
    const int text = ch.contains("text") ? intIn(ch["text"], 1, L::LibraryTextCount, what + " text") : 0;
    const int special =
        ch.contains("special") ? intIn(ch["special"], 1, L::MaxScribSpeText, what + " special") : 0;
    if ((text || special) && !print && !watchdog) {
        throw SourceError(what + ": a channel with texts needs print or watchdog");
    }
    image.setScribStdText(m, c, text);
    image.setScribSpeText(m, c, special);
    image.setScribPrint(m, c, print);
    image.setScribCdg(m, c, watchdog);
    // A channel with print or watchdog registers its special text number, or 0 when it has none.
    // fill later refuses any special text that no such channel registered, and 0 can never be a
    // key there.
    if (print || watchdog)
        usedSpecials.insert(special);

    const QJsonArray mirrors = ch["mirrors"].toArray();
    if (mirrors.size() > L::MirrorCount)
        throw SourceError(what + ": more than 20 mirrors");
    // Entries keep their array order, as mirror entries 0, 1 and so on.
    for (int k = 0; k < mirrors.size(); ++k) mirror(mirrors[k], m, c, k, image, what + " mirror");
}

void modules(const QJsonArray& list, VigilMemClass& image, std::set<int>& usedSpecials) {
    for (const QJsonValue& v : list) {
        const QJsonObject mod = v.toObject();
        const int m = intIn(mod["module"], 1, L::ModuleCount, "module") - 1;
        const QString where = QString("module %1").arg(m + 1);
        // Module types outside 1..9 are refused.
        image.setModuleType(m, static_cast<int16_t>(intIn(mod["type"], 1, 9, where + " type")));
        for (const QJsonValue& ch : mod["channels"].toArray())
            channel(ch.toObject(), m, image, usedSpecials, where);
    }
}

void fill(const QJsonObject& site, VigilMemClass& image) {
    // Absent booleans take the defaults given here: false for ValidationAlerion and true for the
    // two printer flags.
    image.setValidationAlerion(site["ValidationAlerion"].toBool(false));
    speed(site, "VitesseModbusE", &VigilMemClass::setVitesseModbusE, &VigilMemClass::VitesseModbusE, image);
    speed(site, "VitesseModbusM", &VigilMemClass::setVitesseModbusM, &VigilMemClass::VitesseModbusM, image);
    speed(site, "VitesseImp", &VigilMemClass::setVitesseImp, &VigilMemClass::VitesseImp, image);
    image.setImpGestion(site["ImpGestion"].toBool(true));
    image.setImp80Cols(site["Imp80Cols"].toBool(true));
    image.setImpCodeChgt(printerCode(site["ImpCodeChgt"], "ImpCodeChgt"));
    image.setImpCodeRetN(printerCode(site["ImpCodeRetN"], "ImpCodeRetN"));

    const QJsonArray library = site["TexteStandard"].toArray();
    if (library.size() > L::LibraryTextCount)
        throw SourceError("TexteStandard: more than 25 texts");
    for (int i = 0; i < library.size(); ++i) {
        image.setTexteStandard(
            i, unitText(library[i], L::LibraryTextSize - 1, QString("TexteStandard %1").arg(i + 1)));
    }

    std::set<int> usedSpecials;
    // Modules are read before ScribTexte so that usedSpecials is complete when each special text
    // is checked against it.
    modules(site["modules"].toArray(), image, usedSpecials);

    const QJsonObject specials = site["ScribTexte"].toObject();
    for (auto it = specials.begin(); it != specials.end(); ++it) {
        bool ok = false;
        // Object keys are strings. toInt accepts both "7" and "07", and each gives special text 7.
        const int n = it.key().toInt(&ok);
        const QString what = "ScribTexte " + it.key();
        if (!ok || n < 1 || n > L::MaxScribSpeText)
            throw SourceError(what + ": number 1..319 expected");
        if (!usedSpecials.count(n))
            throw SourceError(what + ": used by no channel with print or watchdog");
        image.setScribTexte(n, unitText(it.value(), L::SpecialTextSize - 1, what));
    }
}

}  // namespace

bool DemoSite::FromJson(const QByteArray& json, VigilMemClass& image, QString& error) {
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    // A parse error, or a root that is an array or a scalar, is refused before any value reaches
    // the image.
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QString("not a JSON object (%1 at offset %2)").arg(parse.errorString()).arg(parse.offset);
        return false;
    }
    try {
        fill(doc.object(), image);
        return true;
    } catch (const SourceError& e) {
        error = QString::fromStdString(e.what());
        return false;
    }
}

bool DemoSite::FromFile(const QString& path, VigilMemClass& image, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString();
        return false;
    }
    if (!FromJson(file.readAll(), image, error)) {
        // Messages from FromJson already name the entry, and the path is put in front of them.
        error = path + ": " + error;
        return false;
    }
    return true;
}
