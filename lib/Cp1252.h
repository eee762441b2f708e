#pragma once

#include <QByteArray>
#include <QString>

// The library's own code page 1252 conversion, for the ini files it reads and writes (the system's
// 8-bit code page). Every byte maps to one character and back, so lines the library does not change
// are written back byte for byte; a character code page 1252 cannot hold is written as "?".
namespace Cp1252 {
QString Decode(const QByteArray& bytes);
QByteArray Encode(const QString& text);
}  // namespace Cp1252
