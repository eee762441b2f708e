/*
 * Tests whether each character reaches the unit unchanged, and converts texts to and from image
 * bytes.
 */
#include "UnitText.h"

#include "CodePage.h"

namespace UnitText {

bool CanHold(QChar c) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return false;
    const QByteArray pc = UnicodeToCp1252(QString(c));
    // A "?" result marks a character with no code page 1252 form, unless "?" itself was given.
    if (pc.size() != 1 || (pc[0] == '?' && c != '?'))
        return false;
    return OemToAnsi(AnsiToOem(pc)) == pc;
}

bool CanHold(const QString& text) {
    for (const QChar c : text)
        if (!CanHold(c))
            return false;
    return true;
}

QByteArray ToImage(const QString& text) {
    return UnicodeToCp1252(text);
}

QString FromImage(const QByteArray& bytes) {
    return Cp1252ToUnicode(bytes);
}

}  // namespace UnitText
