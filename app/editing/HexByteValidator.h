#pragma once

#include <QValidator>

// The printer code boxes' keyboard: a typed letter becomes upper case, the digits and the letters A to
// F are taken, any other key is discarded; a box holds at most two digits.
class HexByteValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};
