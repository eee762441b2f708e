#pragma once

#include <QString>
#include <QValidator>

// The library and special text boxes take only characters the central unit can hold (UnitText.h):
// typing or pasting anything else changes nothing, rather than reaching the unit as another character.
// Characters of a text the program itself put in the box (from a file or the unit) stay accepted, so
// that such a text can still be edited.
class UnitTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

    // Accepts the characters of `text` from now on, held or not.
    void Tolerate(const QString& text);

private:
    QString tolerated_;
};
