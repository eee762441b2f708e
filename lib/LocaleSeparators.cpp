/*
 * Reads the numeric separators of the C library's current locale and fills in defaults for any
 * separator a source leaves empty. Each separator it returns is at most one character.
 */
#include "LocaleSeparators.h"

#include <QStringDecoder>
#include <clocale>

namespace {

QString LocaleText(const char* bytes) {
    if (bytes == nullptr)
        return {};
    const QByteArray raw(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(raw);
    // Bytes that are not valid UTF-8 are read as Latin-1, one character per byte, so the text is
    // never lost.
    if (utf8.hasError())
        text = QString::fromLatin1(raw);
    return text;
}

QString FirstOr(const QString& text, const QString& fallback) {
    return text.isEmpty() ? fallback : text.left(1);
}

}  // namespace

LocaleSeparators SystemSeparators() {
    const lconv* conv = std::localeconv();
    LocaleSeparators seps;
    seps.decimal = LocaleText(conv->decimal_point).left(1);
    seps.thousands = LocaleText(conv->thousands_sep).left(1);
    // The list separator is derived from the decimal one: a decimal "," gives ";", and a decimal
    // "." (or anything else) gives ",".
    seps.list = seps.decimal == QStringLiteral(",") ? QStringLiteral(";") : QStringLiteral(",");
    return seps;
}

LocaleSeparators CompleteSeparators(const LocaleSeparators& given) {
    return {FirstOr(given.list, QStringLiteral(",")), FirstOr(given.decimal, QStringLiteral(".")),
            FirstOr(given.thousands, QStringLiteral(","))};
}
