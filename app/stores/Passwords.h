#pragma once

#include <QString>
#include <QTime>
#include <cstdint>
#include <optional>

// Access passwords of the settings database (tags 10 to 14).
//
// A password set in this program is stored as an Argon2id hash ("$argon2id$v=19$m=...").
// Databases provisioned earlier may hold the legacy coded form instead (CodedPassword below);
// PasswordMatches accepts either. An empty stored value, or one that is damaged, matches only an
// empty entry. No function here logs, shows or stores a password in the clear.

// The Modbus CRC-16 over the text's code page 1252 bytes, as a signed 16-bit value.
int16_t CodeChaine(const QString& text);

// The legacy coded form: key byte (seconds since midnight of `now`, modulo 256) as two hex digits,
// each character's code XOR key as two hex digits, then CodeChaine of all that as four hex digits.
// "" for "".
QString CodedPassword(const QString& plain, const QTime& now = QTime::currentTime());

// The plain text of a legacy coded value; no value when it is too short (7 characters or fewer) or
// its checksum or digits are wrong.
std::optional<QString> DecodedPassword(const QString& coded);

// The Argon2id hash stored for a new password (libsodium's crypto_pwhash_str, 2 passes over 19 MiB,
// salted: two hashes of one password differ).
QString HashedPassword(const QString& plain);

// Whether `typed` matches a stored value: an Argon2id hash, a legacy coded value, or "".
bool StoredValueMatches(const QString& stored, const QString& typed);

// Whether `typed` matches the password stored under the tag (GetConfig). Never when the settings
// database cannot be read.
bool PasswordMatches(int tag, const QString& typed);
// Whether a password is stored under the tag, i.e. an empty entry does not match it (true as well
// when the database cannot be read: nothing is open then).
bool PasswordIsSet(int tag);

// Stores the hash of `newPassword` under the tag 10..14 ("" for an empty password) through the
// setting write. False when the tag is not a password tag or has no row; engine errors are raised
// as RunTimeError to the caller.
bool StorePassword(int tag, const QString& newPassword);
