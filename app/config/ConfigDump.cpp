/*
 * Renders every stored property of a configuration image as UTF-8 JSON text, written by hand so
 * that key order and line layout stay fixed. A Writer collects top-level keys in the order ToJson
 * calls it. Value helpers turn booleans, numbers, code page 1252 texts and raw byte fields into
 * JSON literals. perChannel and perMirror shape the module-by-channel and
 * module-by-channel-by-entry arrays so that each innermost array sits on its own line. ConfigDiff
 * reads back both the parsed values and the key order from this text.
 */
#include "ConfigDump.h"

#include <functional>

#include "CodePage.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace L = VigilMemLayout;

namespace {

QByteArray jsonString(const QString& text) {
    QByteArray out("\"");
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            out += QString("\\u%1").arg(static_cast<int>(u), 4, 16, QChar('0')).toLatin1();
        } else {
            out += QString(ch).toUtf8();
        }
    }
    return out + '"';
}

QByteArray text(const QByteArray& cp1252) {
    return jsonString(Cp1252ToUnicode(cp1252));
}
QByteArray hexBytes(const QByteArray& bytes) {
    // Upper-case hex pairs separated by spaces, so bytes 1B and 45 show as "1B 45". An empty field
    // shows as an empty string.
    return '"' + bytes.toHex(' ').toUpper() + '"';
}
QByteArray boolean(bool b) {
    return b ? "true" : "false";
}
QByteArray number(long n) {
    return QByteArray::number(static_cast<qlonglong>(n));
}

class Writer {
public:
    void field(const char* name, const QByteArray& value) { key(name) += value; }

    // An array of `count` items, each item on one line.
    void lines(const char* name, int count, const std::function<QByteArray(int)>& item) {
        QByteArray& out = key(name);
        out += "[\n";
        // Each item goes on its own line, indented four spaces, with a comma after every item but
        // the last. With count 0 the result is "[\n  ]".
        for (int i = 0; i < count; ++i) out += "    " + item(i) + (i + 1 < count ? ",\n" : "\n");
        out += "  ]";
    }

    QByteArray finish() { return out_ + "\n}\n"; }

    static QByteArray inlineArray(int count, const std::function<QByteArray(int)>& item) {
        QByteArray out("[");
        // The separator goes before every item but the first, so three items give [a, b, c] and
        // zero items give [].
        for (int i = 0; i < count; ++i) out += (i ? ", " : "") + item(i);
        return out + ']';
    }

private:
    QByteArray& key(const char* name) {
        // The first key opens the object and each later key first closes the previous value with a
        // comma, so values never carry their own separators.
        out_ += out_.isEmpty() ? "{\n" : ",\n";
        out_ += QByteArray("  \"") + name + "\": ";
        return out_;
    }
    QByteArray out_;
};

using ChannelValue = std::function<QByteArray(int module, int channel)>;
using MirrorValue = std::function<QByteArray(int module, int channel, int entry)>;

// One line per module: its 24 channels.
void perChannel(Writer& w, const char* name, const ChannelValue& value) {
    // Each module becomes one line holding an inline array of its channel values.
    w.lines(name, L::ModuleCount,
            [&](int m) { return Writer::inlineArray(L::ChannelCount, [&](int c) { return value(m, c); }); });
}

// Per module an array of its channels, one line per channel: its 20 entries.
void perMirror(Writer& w, const char* name, const MirrorValue& value) {
    w.lines(name, L::ModuleCount, [&](int m) {
        QByteArray out("[\n");
        for (int c = 0; c < L::ChannelCount; ++c) {
            // Channel lines are indented six spaces, below the four of the module items, which
            // keeps them out of ConfigDiff's two-space key match.
            out += "      " + Writer::inlineArray(L::MirrorCount, [&](int k) { return value(m, c, k); });
            out += c + 1 < L::ChannelCount ? ",\n" : "\n";
        }
        return out + "    ]";
    });
}

}  // namespace

QByteArray ConfigDump::ToJson(const VigilMemClass& img) {
    Writer w;
    // The call order here is the key order of the dump, and so the order of ConfigDiff's results.
    // Modified and Filename come first and are the two keys ConfigDiff skips.
    w.field("Modified", boolean(img.Modified()));
    w.field("Filename", jsonString(img.Filename()));
    w.field("ValidationAlerion", boolean(img.ValidationAlerion()));
    w.field("VitesseModbusE", number(img.VitesseModbusE()));
    w.field("VitesseModbusM", number(img.VitesseModbusM()));
    w.field("VitesseImp", number(img.VitesseImp()));
    w.field("ImpGestion", boolean(img.ImpGestion()));
    w.field("Imp80Cols", boolean(img.Imp80Cols()));
    w.field("ImpCodeChgt", hexBytes(img.ImpCodeChgt()));
    w.field("ImpCodeRetN", hexBytes(img.ImpCodeRetN()));
    w.lines("TexteStandard", L::LibraryTextCount, [&](int i) { return text(img.TexteStandard(i)); });
    w.field("ModuleType",
            Writer::inlineArray(L::ModuleCount, [&](int m) { return number(img.ModuleType(m)); }));
    perChannel(w, "VoieConfig", [&](int m, int c) { return number(img.VoieConfig(m, c)); });
    perChannel(w, "ScribStdText", [&](int m, int c) { return number(img.ScribStdText(m, c)); });
    perChannel(w, "ScribPrint", [&](int m, int c) { return boolean(img.ScribPrint(m, c)); });
    perChannel(w, "ScribCdg", [&](int m, int c) { return boolean(img.ScribCdg(m, c)); });
    perChannel(w, "ScribSpeText", [&](int m, int c) { return number(img.ScribSpeText(m, c)); });
    w.lines("ScribTexte", L::SpecialTextCount, [&](int i) { return text(img.ScribTexte(i)); });
    perMirror(w, "MiroirModule", [&](int m, int c, int k) { return number(img.MiroirModule(m, c, k)); });
    perMirror(w, "MiroirVoie", [&](int m, int c, int k) { return number(img.MiroirVoie(m, c, k)); });
    perMirror(w, "MiroirType", [&](int m, int c, int k) { return number(img.MiroirType(m, c, k)); });
    return w.finish();
}
