/*
 * Validates and escapes text bound for desktop entries and XML. IsValidExtension and
 * HasControlCharacters only check their input, while DesktopValue, ExecArgument and Xml return
 * escaped copies. For an Exec key, ExecArgument runs first and its result then goes through
 * DesktopValue, so a backslash added for quoting is doubled again by the desktop escaping.
 */
#include "XdgText.h"

namespace XdgText {

namespace {

constexpr qsizetype kMaxExtension = 32;

bool IsControl(QChar c) {
    const char16_t u = c.unicode();
    // DEL and the C1 range 0x7F..0x9F count as well as C0, so tab and newline are control
    // characters here too.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Characters that make an Exec argument need quotes.
bool IsReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

}  // namespace

bool IsValidExtension(const QString& ext) {
    if (ext.isEmpty() || ext.size() > kMaxExtension)
        return false;
    for (const QChar c : ext) {
        const char16_t u = c.unicode();
        // ASCII only: a dot, as in "tar.gz", or any non-ASCII letter makes the extension invalid.
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                             u == '_' || u == '+' || u == '-';
        if (!allowed)
            return false;
    }
    return true;
}

bool HasControlCharacters(const QString& text) {
    for (const QChar c : text) {
        if (IsControl(c))
            return true;
    }
    return false;
}

QString DesktopValue(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString ExecArgument(const QString& argument) {
    QString text = argument;
    // Doubling runs before the reserved-character test, so "50%" becomes "50%%" and, holding
    // nothing reserved, comes back without quotes.
    text.replace(u'%', QStringLiteral("%%"));
    bool quote = text.isEmpty();
    for (const QChar c : text) quote = quote || IsReserved(c);
    if (!quote)
        return text;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'"';
}

QString Xml(const QString& text) {
    // toHtmlEscaped leaves the apostrophe alone; replacing it makes the result usable inside
    // single-quoted attributes too.
    return text.toHtmlEscaped().replace(u'\'', QStringLiteral("&#39;"));
}

}  // namespace XdgText
