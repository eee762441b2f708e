#include "Cp1252.h"

namespace {

// Characters of the bytes 0x80..0x9F. The five bytes the code page leaves undefined stand for the C1
// control character of the same number, so they survive a read and a write.
constexpr char16_t kHighControls[] =
    u"\u20AC\u0081\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u008D\u017D\u008F"
    u"\u0090\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u009D\u017E\u0178";
constexpr int kHighFirst = 0x80;
constexpr int kHighCount = 32;

char EncodeOne(char16_t u) {
    if (u < kHighFirst || (u >= kHighFirst + kHighCount && u <= 0xFF))
        return static_cast<char>(u);
    for (int i = 0; i < kHighCount; ++i) {
        if (kHighControls[i] == u)
            return static_cast<char>(kHighFirst + i);
    }
    return '?';
}

}  // namespace

namespace Cp1252 {

QString Decode(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const int code = static_cast<unsigned char>(c);
        const bool high = code >= kHighFirst && code < kHighFirst + kHighCount;
        text.append(QChar(high ? kHighControls[code - kHighFirst] : char16_t(code)));
    }
    return text;
}

QByteArray Encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text) bytes.append(EncodeOne(ch.unicode()));
    return bytes;
}

}  // namespace Cp1252
