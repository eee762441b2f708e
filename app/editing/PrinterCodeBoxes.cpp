/*
 * Converts a printer code between its bytes and the editor's 19 hexadecimal boxes, in both
 * directions, and checks what a box holds. Parse expects boxes that FirstInvalid has passed, and
 * the byte test below serves both checks.
 */
#include "PrinterCodeBoxes.h"

namespace {

bool isHexDigit(QChar c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Empty text passes, because the loop finds nothing to reject; this is how an empty box counts as
// byte 0.
bool isByteText(const QString& text) {
    if (text.size() > 2)
        return false;
    for (const QChar c : text)
        if (!isHexDigit(c))
            return false;
    return true;
}

}  // namespace

PrinterCodeBoxes::Boxes PrinterCodeBoxes::Format(const QByteArray& code) {
    Boxes boxes;
    for (int i = 0; i < Count && i < code.size(); ++i) {
        const auto byte = static_cast<uint8_t>(code[i]);
        if (byte == 0)
            break;
        // Byte 27 gives "1b", padded to two digits and then upper-cased to "1B"; byte 5 gives
        // "05".
        boxes[i] = QString("%1").arg(byte, 2, 16, QChar('0')).toUpper();
    }
    return boxes;
}

std::optional<int> PrinterCodeBoxes::FirstInvalid(const Boxes& boxes) {
    for (int i = 0; i < Count; ++i)
        if (!isByteText(boxes[i]))
            return i;
    return std::nullopt;
}

QByteArray PrinterCodeBoxes::Parse(const Boxes& boxes) {
    QByteArray code;
    for (const QString& box : boxes) {
        const int value = box.isEmpty() ? 0 : box.toInt(nullptr, 16);
        if (value == 0)
            break;
        code.append(static_cast<char>(value));
    }
    return code;
}

std::optional<QString> PrinterCodeBoxes::AcceptTyping(const QString& text) {
    const QString upper = text.toUpper();
    if (!isByteText(upper))
        return std::nullopt;
    return upper;
}
