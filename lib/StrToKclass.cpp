/*
 * Cuts a text into tokens across calls, keeping the text, the position and the separator in the
 * instance between them.
 */
#include "StrToKclass.h"

#include "Divers.h"

namespace {

QString WithoutQuotes(const QString& token) {
    if (token.size() >= 2 && token.startsWith(u'"') && token.endsWith(u'"'))
        return token.mid(1, token.size() - 2);
    return token;
}

}  // namespace

QString StrToKclass::Strtok(const QString& Chaine, const std::optional<QString>& Separ) {
    // The separator is taken again on every call, so one text may be cut with different
    // separators.
    separator_ = Separ ? *Separ : DiversInstance().SepList();
    if (!Chaine.isEmpty()) {
        position_ = 0;
        lastFound_ = -1;
        text_ = Chaine;
    }
    if (text_.isEmpty())
        return QString();

    // E.g. "a;;b" with ";" gives "a", "", "b", then an empty string once text_ has been emptied.
    const qsizetype found = separator_.isEmpty() ? -1 : text_.indexOf(separator_, position_);
    if (found >= 0) {
        token_ = text_.mid(position_, found - position_);
        position_ = found + separator_.size();
    } else {
        token_ = text_.mid(position_);
        text_.clear();
    }
    lastFound_ = found;
    token_ = WithoutQuotes(token_);
    return token_;
}

StrToKclass& StrToKclassInstance() {
    static StrToKclass instance;
    return instance;
}
