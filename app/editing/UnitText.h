#pragma once

#include <QByteArray>
#include <QString>

// Which texts the central unit can hold. The program keeps texts in code page 1252 and the unit in
// code page 437 (CodePage.h); a character fits when code page 1252 has it, it is not a control
// character, and it comes back unchanged from the unit (its code page 437 form converts back to the
// same character). Anything else would be changed silently on the way, so the editor refuses it.
namespace UnitText {

bool CanHold(QChar c);
bool CanHold(const QString& text);

// The text as the image stores it (code page 1252 bytes). Only for texts CanHold accepts.
QByteArray ToImage(const QString& text);
// The image's bytes as text.
QString FromImage(const QByteArray& bytes);

}  // namespace UnitText
