#pragma once

#include <QString>
#include <optional>

// A string tokenizer in the manner of the C library's strtok, with its state kept between calls: a
// call with a non-empty text starts cutting that text, a call with an empty text goes on with the
// previous one. StrToKclassInstance() is the one instance the whole process shares, so a caller that
// starts a new text restarts it for everybody; code that must not disturb that shared state (the
// relative-path computation) uses an instance of its own.
class StrToKclass {
public:
    // The next token of the text, up to the next separator (which may be several characters; when
    // omitted, the list separator of the user's locale). Two separators in a row give an empty token;
    // after the last token the result is "". A token that begins and ends with a double quote loses
    // both (a token made of one double quote alone is returned as it is). An empty separator is never
    // found: the rest of the text is the token.
    QString Strtok(const QString& Chaine = QString(), const std::optional<QString>& Separ = std::nullopt);

private:
    qsizetype position_ = 0;    // 0-based index where the next token starts
    qsizetype lastFound_ = -1;  // 0-based index of the separator found by the last call, -1 for none
    QString text_;              // the text being cut; emptied once its last token has been returned
    QString token_;
    QString separator_;
};

StrToKclass& StrToKclassInstance();
