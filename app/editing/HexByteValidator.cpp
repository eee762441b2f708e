/*
 * Lets PrinterCodeBoxes::AcceptTyping judge each edit and replaces the input with its accepted
 * form.
 */
#include "HexByteValidator.h"

#include "PrinterCodeBoxes.h"

QValidator::State HexByteValidator::validate(QString& input, int&) const {
    const auto accepted = PrinterCodeBoxes::AcceptTyping(input);
    if (!accepted)
        return Invalid;
    input = *accepted;
    return Acceptable;
}
