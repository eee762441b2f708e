// The clock fields of the maintenance window and the version and clock texts.
#include <gtest/gtest.h>

#include "ClockFields.h"
#include "CommFunctions.h"
#include "Maintenance.h"
#include "ScopedTimeZone.h"

namespace {

// The six values go in the order day, month, year, hour, minute, second, which is also the field
// order used by Minimum, Maximum and Letters.
ClockFields fields(int day, int month, int year, int hour, int minute, int second) {
    ClockFields f;
    f.values = {day, month, year, hour, minute, second};
    return f;
}

// Text prints the fields as year/month/day even for impossible dates. CheckedTime is empty for
// those: 29 February 2009 and 31 April.
TEST(ClockFields, TextAndCheckedTime) {
    struct Case {
        ClockFields fields;
        const char* text;
        std::optional<QDateTime> time;
    };
    const Case cases[] = {
        {fields(29, 2, 2008, 12, 0, 0), "2008/02/29 12:00:00",
         UnitClockTime(QDate(2008, 2, 29), QTime(12, 0))},
        {fields(29, 2, 2009, 12, 0, 0), "2009/02/29 12:00:00", std::nullopt},  // no 29 February in 2009
        {fields(5, 3, 2008, 9, 7, 3), "2008/03/05 09:07:03",
         UnitClockTime(QDate(2008, 3, 5), QTime(9, 7, 3))},
        {fields(31, 4, 2008, 0, 0, 0), "2008/04/31 00:00:00", std::nullopt},
        {fields(31, 12, 2099, 23, 59, 59), "2099/12/31 23:59:59",
         UnitClockTime(QDate(2099, 12, 31), QTime(23, 59, 59))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fields.Text(), c.text);
        EXPECT_EQ(c.fields.CheckedTime(), c.time) << c.text;
    }
    // The calendar's arithmetic rolls an impossible day over into the next month.
    EXPECT_EQ(fields(31, 2, 2008, 0, 0, 0).Time(), UnitClockTime(QDate(2008, 3, 2), QTime(0, 0)));
}

// On 29 March 2026 the Paris clock skips 02:30, yet CheckedTime still returns a time. Of turns
// that time back into the same six values.
TEST(ClockFields, TheHourALocalClockSkipsIsATimeLikeAnyOther) {
    ScopedTimeZone paris("Europe/Paris");
    ASSERT_TRUE(LocalTimeSkipsTheParisGap()) << "the zone data of Europe/Paris is missing (package tzdata)";
    const auto time = fields(29, 3, 2026, 2, 30, 0).CheckedTime();
    ASSERT_TRUE(time);
    EXPECT_EQ(time->date(), ParisGapDate());
    EXPECT_EQ(time->time(), ParisGapTime());
    EXPECT_EQ(ClockFields::Of(*time).values, fields(29, 3, 2026, 2, 30, 0).values);
}

// The limits are checked field by field, index f, against the arrays above.
TEST(ClockFields, RangesOfTheUpDowns) {
    const int minimum[] = {1, 1, 2000, 0, 0, 0};
    const int maximum[] = {31, 12, 2099, 23, 59, 59};
    for (int f = 0; f < ClockFields::kCount; ++f) {
        EXPECT_EQ(ClockFields::Minimum(f), minimum[f]) << f;
        EXPECT_EQ(ClockFields::Maximum(f), maximum[f]) << f;
    }
}

// Only a string of exactly six letters is split into the fields. Five, seven or none give the
// default letters.
TEST(ClockFields, LettersOfTheFields) {
    EXPECT_EQ(ClockFields::Letters("DMYHMS"), (QStringList{"D", "M", "Y", "H", "M", "S"}));
    EXPECT_EQ(ClockFields::Letters("DMYHM"), (QStringList{"J", "M", "A", "H", "M", "S"})) << "five letters";
    EXPECT_EQ(ClockFields::Letters(""), (QStringList{"J", "M", "A", "H", "M", "S"}));
    EXPECT_EQ(ClockFields::Letters("DMYHMSX"), (QStringList{"J", "M", "A", "H", "M", "S"}));
}

// 0x4000 reads as on and 0x2003 as off. Both -1 and a word with bit 15 set, here 0xC000, read as
// unknown.
TEST(Maintenance, BusPollingFromTheStatusWord) {
    EXPECT_EQ(Maintenance::BusPollingOf(0x4000), Maintenance::BusPolling::On);
    EXPECT_EQ(Maintenance::BusPollingOf(0x2003), Maintenance::BusPolling::Off);
    EXPECT_EQ(Maintenance::BusPollingOf(-1), Maintenance::BusPolling::Unknown);
    EXPECT_EQ(Maintenance::BusPollingOf(static_cast<int16_t>(0xC000)), Maintenance::BusPolling::Unknown)
        << "bit 15 is a failed read";
}

// A reading without a date prints question marks in the format's shape, and a timed-out reading
// prints nothing. TakeNoDateReport is true only for the first dateless reading after a start or
// after a valid date. Silent readings neither count as a date nor reset the report.
TEST(Maintenance, ClockTextAndTheReportOnce) {
    Maintenance m;
    const Maintenance::ClockReading valid{0, UnitClockTime(QDate(2026, 3, 29), QTime(2, 30, 5)), 0};
    const Maintenance::ClockReading noDate{0, std::nullopt, 0};
    const Maintenance::ClockReading silent{eCommErrTimeOut, std::nullopt, -1};
    EXPECT_EQ(Maintenance::ClockText(valid, "dd/MM/yyyy HH:mm:ss"), "29/03/2026 02:30:05");
    EXPECT_EQ(Maintenance::ClockText(noDate, "dd/MM/yyyy HH:mm:ss"), "\?\?/\?\?/\?\?\?\? \?\?:\?\?:\?\?");
    EXPECT_EQ(Maintenance::ClockText(silent, "dd/MM/yyyy HH:mm:ss"), "");

    EXPECT_TRUE(m.TakeNoDateReport(noDate));
    EXPECT_FALSE(m.TakeNoDateReport(noDate)) << "not every second";
    EXPECT_FALSE(m.TakeNoDateReport(silent));
    EXPECT_FALSE(m.TakeNoDateReport(noDate)) << "a silent tick between does not count as a date";
    EXPECT_FALSE(m.TakeNoDateReport(valid));
    EXPECT_TRUE(m.TakeNoDateReport(noDate)) << "lost again after holding a date";
}

// Versions print with no trailing zero, so 4.0 gives "4", while 2.15 and 3.12 keep both decimals.
TEST(Maintenance, VersionText) {
    EXPECT_EQ(Maintenance::VersionText(3.2f), "3.2");
    EXPECT_EQ(Maintenance::VersionText(2.15f), "2.15");
    EXPECT_EQ(Maintenance::VersionText(3.12f), "3.12");
    EXPECT_EQ(Maintenance::VersionText(4.0f), "4");
}

}  // namespace
