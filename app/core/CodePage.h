#pragma once

#include <QByteArray>
#include <QString>

// Texts cross between the PC and the central unit in two code pages: the PC side holds them in the
// Windows code page 1252 (one byte per character, as in the configuration files), the unit stores and
// prints them in the IBM PC code page 437. Bytes below 128 pass unchanged; the others go through a
// table that puts a look-alike where the other page has no such character.

// PC bytes (code page 1252) to unit bytes (code page 437).
QByteArray AnsiToOem(const QByteArray& text);
// Unit bytes (code page 437) to PC bytes (code page 1252).
QByteArray OemToAnsi(const QByteArray& text);

// Code page 1252 bytes to Unicode and back, for showing and editing the PC-side bytes in windows.
// A character that code page 1252 cannot hold becomes "?".
QString Cp1252ToUnicode(const QByteArray& bytes);
QByteArray UnicodeToCp1252(const QString& text);
