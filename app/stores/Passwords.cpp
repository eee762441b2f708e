#include "Passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <mutex>

#include "CodePage.h"
#include "Global.h"
#include "HexFunctions.h"
#include "ModbusCrc.h"
#include "RunTimeError.h"

namespace {

constexpr int kFirstPasswordTag = 10;
constexpr int kLastPasswordTag = 14;
const char kArgon2idPrefix[] = "$argon2id$";
// Two passes over 19 MiB: a verification takes about a tenth of a second, so a login that compares
// the entry with all five stored passwords stays well under a second.
constexpr unsigned long long kHashPasses = 2;
constexpr size_t kHashMemory = size_t(19) << 20;

void initSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw RunTimeError(ErrNo::OutOfMemory, "libsodium", "libsodium could not start");
    });
}

QString hex2(int value) {
    return QString::fromStdString(HexFunctions::Hex2(uint8_t(value)));
}
QString hex4(int16_t value) {
    return QString::fromStdString(HexFunctions::Hex4(value));
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The value of the two hexadecimal digits at `at`, or -1.
int hexPair(const QString& text, qsizetype at) {
    const int high = hexDigit(text[at]);
    const int low = hexDigit(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

bool isArgon2idHash(const QByteArray& stored) {
    return stored.startsWith(kArgon2idPrefix);
}

bool argon2idMatches(const QByteArray& stored, const QString& typed) {
    initSodium();
    const QByteArray plain = typed.toUtf8();
    // A hash whose parameters cannot be read is damaged, and then matches only an empty entry.
    if (crypto_pwhash_str_needs_rehash(stored.constData(), kHashPasses, kHashMemory) == -1)
        return typed.isEmpty();
    return crypto_pwhash_str_verify(stored.constData(), plain.constData(), plain.size()) == 0;
}

bool isPasswordTag(int tag) {
    return tag >= kFirstPasswordTag && tag <= kLastPasswordTag;
}

}  // namespace

int16_t CodeChaine(const QString& text) {
    const QByteArray bytes = UnicodeToCp1252(text);
    return int16_t(ModbusCrc16(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

QString CodedPassword(const QString& plain, const QTime& now) {
    if (plain.isEmpty())
        return QString();
    const int key = QTime(0, 0).secsTo(now) % 256;
    QString out = hex2(key);
    for (const char c : UnicodeToCp1252(plain)) out += hex2(uint8_t(c) ^ key);
    return out + hex4(CodeChaine(out));
}

std::optional<QString> DecodedPassword(const QString& coded) {
    if (coded.size() <= 7)
        return std::nullopt;
    const QString head = coded.left(coded.size() - 4);
    if (coded.right(4) != hex4(CodeChaine(head)))
        return std::nullopt;
    // A checksum that matches over an odd count or non-hexadecimal digits is damage all the same.
    if (head.size() % 2 != 0)
        return std::nullopt;
    const int key = hexPair(head, 0);
    if (key < 0)
        return std::nullopt;
    QByteArray bytes;
    for (qsizetype at = 2; at < head.size(); at += 2) {
        const int pair = hexPair(head, at);
        if (pair < 0)
            return std::nullopt;
        bytes += char(pair ^ key);
    }
    return Cp1252ToUnicode(bytes);
}

QString HashedPassword(const QString& plain) {
    initSodium();
    const QByteArray bytes = plain.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), kHashPasses, kHashMemory) != 0)
        throw RunTimeError(ErrNo::OutOfMemory, "libsodium", "not enough memory to hash the password");
    return QString::fromLatin1(hash);
}

bool StoredValueMatches(const QString& stored, const QString& typed) {
    const QByteArray storedBytes = stored.toLatin1();
    if (isArgon2idHash(storedBytes))
        return argon2idMatches(storedBytes, typed);
    return DecodedPassword(stored).value_or(QString()) == typed;
}

bool PasswordMatches(int tag, const QString& typed) {
    // A settings database that cannot be read matches nothing, not even an empty entry.
    const std::optional<QString> stored = LookupConfig(QString::number(tag));
    return stored && StoredValueMatches(*stored, typed);
}

bool PasswordIsSet(int tag) {
    return !PasswordMatches(tag, QString());
}

bool StorePassword(int tag, const QString& newPassword) {
    if (!isPasswordTag(tag))
        return false;
    return WriteConfig(QString::number(tag), newPassword.isEmpty() ? QString() : HashedPassword(newPassword));
}
