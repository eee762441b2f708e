#pragma once

#include <QString>
#include <tuple>

// A font of the drawing interface: the face (family, bold, italic), its size in points and the two
// lines drawn with the text. Report text is Liberation Sans 10 pt unless the settings say otherwise.
struct FontSpec {
    QString family = QStringLiteral("Liberation Sans");
    double sizePt = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;

    friend bool operator==(const FontSpec& a, const FontSpec& b) {
        return std::tie(a.family, a.sizePt, a.bold, a.italic, a.underline, a.strikethru) ==
               std::tie(b.family, b.sizePt, b.bold, b.italic, b.underline, b.strikethru);
    }
};
