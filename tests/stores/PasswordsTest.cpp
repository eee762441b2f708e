/*
 * Tests password coding and storage: CodedPassword writes the older reversible form keyed by the
 * time of day and sealed with a Modbus CRC, DecodedPassword reverses and checks it, HashedPassword
 * gives salted argon2id strings, and StoredValueMatches checks a typed entry against either form.
 * The PasswordStore tests go through StoresFixture, storing and checking passwords in settings
 * rows by tag.
 */
#include <gtest/gtest.h>

#include "CodePage.h"
#include "Global.h"
#include "HexFunctions.h"
#include "ModbusCrc.h"
#include "Passwords.h"
#include "StoresFixture.h"

namespace {

// Renders the Modbus CRC of the given bytes as the coded form writes it: four hex digits of the
// value taken as signed.
QString crcHex(const QByteArray& bytes) {
    const uint16_t crc =
        ModbusCrc16(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return QString::fromStdString(HexFunctions::Hex4(int16_t(crc)));
}

TEST(PasswordCoding, KeyZeroAtMidnight) {
    const QString coded = CodedPassword("abc", QTime(0, 0, 0));
    // At midnight the key is 0, so the coded form is the key byte 00, the hex codes of a, b and c,
    // and the CRC of that text: 2 + 2 × 3 + 4 = 12 characters.
    EXPECT_EQ(coded, "00616263" + crcHex("00616263"));
    EXPECT_EQ(coded.size(), 2 + 2 * 3 + 4);
    EXPECT_EQ(DecodedPassword(coded), "abc");
}

TEST(PasswordCoding, KeyIsSecondsSinceMidnightModulo256) {
    // 00:04:17 is 257 s: key 1.
    const QString coded = CodedPassword("abc", QTime(0, 4, 17));
    // 257 mod 256 gives key 1, and each character code is XORed with it: 0x61 becomes 0x60, 0x62
    // becomes 0x63, 0x63 becomes 0x62.
    EXPECT_EQ(coded.left(8), "01606362");
    EXPECT_EQ(DecodedPassword(coded), "abc");
    for (const QTime& t : {QTime(12, 34, 56), QTime(23, 59, 59), QTime::currentTime()})
        EXPECT_EQ(DecodedPassword(CodedPassword("Pass wörd 9", t)), "Pass wörd 9");
}

TEST(PasswordCoding, CodeChaineIsTheSignedCrcOfTheCp1252Bytes) {
    EXPECT_EQ(CodeChaine("123456789"), int16_t(0x4B37));
    EXPECT_EQ(CodeChaine("é"), int16_t(ModbusCrc16(reinterpret_cast<const uint8_t*>("\xE9"), 1)));
    // A negative checksum is written as four digits 8000..FFFF.
    QString negative;
    // Searches the decimal strings 0 to 999 for one whose checksum is negative as a signed 16-bit
    // value.
    for (int i = 0; i < 1000 && negative.isEmpty(); ++i)
        if (CodeChaine(QString::number(i)) < 0)
            negative = QString::number(i);
    ASSERT_FALSE(negative.isEmpty());
    EXPECT_EQ(QString::fromStdString(HexFunctions::Hex4(CodeChaine(negative))).size(), 4);
}

TEST(PasswordCoding, EmptyShortAndDamagedValuesDecodeToNothing) {
    EXPECT_EQ(CodedPassword(""), "");
    // Too short, or of odd length: none of these decodes.
    for (const char* value : {"", "0041", "0041AB", "0061ABC"})
        EXPECT_EQ(DecodedPassword(value), std::nullopt) << value;

    const QString coded = CodedPassword("secret", QTime(10, 0, 0));
    ASSERT_EQ(DecodedPassword(coded), "secret");
    for (qsizetype i = 0; i < coded.size(); ++i) {
        QString damaged = coded;
        // Each digit in turn is changed to a different hex digit, and every such change must be
        // rejected.
        damaged[i] = damaged[i] == 'F' ? QChar('E') : (damaged[i] == '9' ? QChar('A') : QChar('F'));
        EXPECT_EQ(DecodedPassword(damaged), std::nullopt) << "digit " << i;
    }
    EXPECT_EQ(DecodedPassword(coded.toLower()), std::nullopt);
}

TEST(PasswordCoding, StoredValuesOfEitherFormMatch) {
    const QString hash = HashedPassword("open sesame");
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("open sesame"));
    EXPECT_NE(HashedPassword("open sesame"), hash);  // salted

    struct Case {
        QString stored;
        const char* typed;
        bool matches;
    };
    const QString legacy = CodedPassword("open sesame", QTime(7, 0, 0));
    // An empty stored value matches only an empty entry, and so does a value that is neither a
    // valid hash nor a valid coded form.
    const Case cases[] = {
        {hash, "open sesame", true},
        {hash, "open sesamE", false},
        {hash, "", false},
        {legacy, "open sesame", true},
        {legacy, "open", false},
        {legacy, "", false},
        {"", "", true},
        {"", "x", false},
        // Damaged values match only an empty entry.
        {"0061626300", "", true},
        {"0061626300", "abc", false},
        {"$argon2id$v=19$garbage", "", true},
        {"$argon2id$v=19$garbage", "garbage", false},
        {hash.left(hash.size() - 3) + "AAA", "open sesame", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoredValueMatches(c.stored, c.typed), c.matches)
            << c.stored.toStdString() << " / " << c.typed;
}

using PasswordStore = StoresFixture;

TEST_F(PasswordStore, StoredPasswordsAreHashedAndVerified) {
    // Tag 11 starts empty: no password is set, and an empty entry passes.
    EXPECT_TRUE(PasswordMatches(11, ""));
    EXPECT_FALSE(PasswordIsSet(11));

    ASSERT_TRUE(StorePassword(11, "config pw"));
    EXPECT_TRUE(GetConfig("11").startsWith("$argon2id$"));
    EXPECT_TRUE(PasswordMatches(11, "config pw"));
    EXPECT_FALSE(PasswordMatches(11, ""));
    EXPECT_FALSE(PasswordMatches(12, "config pw"));
    EXPECT_TRUE(PasswordIsSet(11));

    // Storing an empty password clears the row instead of hashing it.
    ASSERT_TRUE(StorePassword(11, ""));
    EXPECT_EQ(GetConfig("11"), "");
    EXPECT_TRUE(PasswordMatches(11, ""));

    // A legacy coded value provisioned earlier is still accepted.
    ASSERT_TRUE(WriteConfig("13", CodedPassword("trans", QTime(1, 2, 3))));
    EXPECT_TRUE(PasswordMatches(13, "trans"));
    EXPECT_FALSE(PasswordMatches(13, "Trans"));
    EXPECT_TRUE(PasswordIsSet(13));

    // Tag 20 is not a password tag, so StorePassword refuses it and the row keeps its value.
    EXPECT_FALSE(StorePassword(20, "not a password tag"));
    EXPECT_EQ(GetConfig("20"), "Fixture company");
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
