#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// A printer control code as the editor shows it: 19 boxes of two upper-case hexadecimal digits, one
// byte per box. The code ends at its first zero byte, so the boxes after an empty box (or one holding
// 00) do not belong to it.
class PrinterCodeBoxes {
public:
    static constexpr int Count = 19;
    using Boxes = std::array<QString, Count>;

    // Box i holds byte i of the code as two digits ("1B"); the boxes past the code's end are empty.
    static Boxes Format(const QByteArray& code);

    // The index of the first box whose text is not a byte in hexadecimal (up to two digits, either
    // case; an empty box is a valid 0), or nothing when every box is valid.
    static std::optional<int> FirstInvalid(const Boxes& boxes);

    // The code the valid boxes give: their bytes up to, not including, the first zero byte (an empty
    // box counts as 0). Only meaningful when FirstInvalid gives nothing.
    static QByteArray Parse(const Boxes& boxes);

    // The text a box keeps of what was typed: upper case, at most two hexadecimal digits; nothing when
    // the typing holds anything else (the keystroke is discarded).
    static std::optional<QString> AcceptTyping(const QString& text);
};
