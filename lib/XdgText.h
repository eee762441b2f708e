#pragma once

#include <QString>

// Checks and escapes for the values written into desktop entries and shared-mime-info packages, so
// that a value from outside stays one value and never becomes another key, another argument or a
// field code.
namespace XdgText {

// A file extension without its dot: letters, digits, "_", "+" and "-" only, 1 to 32 of them.
bool IsValidExtension(const QString& ext);
// Whether the text holds a control character (C0, DEL or C1).
bool HasControlCharacters(const QString& text);

// A string value of a desktop entry key: "\" doubled, a leading space as "\s", line breaks and tabs
// as "\n", "\r", "\t".
QString DesktopValue(const QString& text);
// One argument of an Exec key, before DesktopValue: "%" doubled (never a field code), and quoted
// ("\"", "`", "$" and "\" escaped inside) when it holds a character the key reserves, or is empty.
QString ExecArgument(const QString& argument);
// Character data or an attribute value of an XML document.
QString Xml(const QString& text);

}  // namespace XdgText
