/*
 * Checks that SerialSettings::Parse splits "speed,parity,data bits,stop bits" into four fields,
 * and that each malformed string raises 380.
 */
#include <gtest/gtest.h>

#include "RunTimeError.h"
#include "SerialSettings.h"

TEST(SerialSettings, ParsesTheFourFields) {
    const SerialSettings s = SerialSettings::Parse("4800,E,7,2");
    EXPECT_EQ(s.speed, 4800);
    // Parity is stored in lower case, and spaces around fields are skipped.
    EXPECT_EQ(s.parity, 'e');
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.stopBits, 2);
    EXPECT_EQ(SerialSettings::Parse(" 9600, n, 8, 1").speed, 9600);
}

TEST(SerialSettings, MalformedStringsAreInvalidPropertyValues) {
    // Refused strings have the wrong field count, a bad speed, a bad parity, 9 data bits, or 3 or
    // fractional stop bits.
    for (const char* text : {"", "9600", "9600,n,8", "9600,n,8,1,1", "fast,n,8,1", "9600,x,8,1", "9600,n,9,1",
                             "9600,n,8,3", "0,n,8,1", "-9600,n,8,1", "9600,no,8,1", "9600,n,8,1.5"}) {
        try {
            SerialSettings::Parse(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number(), 380) << text;
        }
    }
}
