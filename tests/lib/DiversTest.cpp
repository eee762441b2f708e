/*
 * Tests Divers, whose results depend on locale separators taken from a SeparatorSource callback,
 * so each test fixes them with Fixed instead of reading the system locale. It also tests the free
 * function ReadDateText. Comparison, bounding, number reading, rounding up, first-match
 * replacement and program launching are checked against tables of cases. Failures raised as
 * LibError are caught with RaisedNumber and compared with ErrNo values, where 0 means nothing was
 * raised.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>

#include "Divers.h"
#include "LibError.h"
#include "RaisedNumber.h"
#include "VariantOrder.h"

namespace {

// The fields are list, decimal and thousands separators. The French set uses ';', ',' and a
// no-break space.
const LocaleSeparators kEnglish{",", ".", ","};
const LocaleSeparators kFrench{";", ",", QString(QChar(0xA0))};

// The separators are copied into the callback, so it stays valid after the caller's value is gone.
SeparatorSource Fixed(const LocaleSeparators& seps) {
    return [seps] { return seps; };
}

TEST(Separators, ComeFromTheSourceOnceWithDefaults) {
    int reads = 0;
    // The counter shows that Divers reads the source once and keeps the result, however many
    // getters are called.
    Divers d([&reads] {
        ++reads;
        return LocaleSeparators{"|;", "", ""};
    });
    EXPECT_EQ(d.SepList(), "|");  // only the first character
    // An empty decimal field falls back to "." and an empty thousands field to ",".
    EXPECT_EQ(d.SepDec(), ".");
    EXPECT_EQ(d.SepMil(), ",");
    EXPECT_EQ(d.SepList(), "|");
    EXPECT_EQ(reads, 1);
}

TEST(MiniMaxi, CompareByKind) {
    Divers d(Fixed(kFrench));
    struct Case {
        const char* what;
        QVariant a;
        QVariant b;
        QVariant mini;
        QVariant maxi;
    };
    const QDate march1(2004, 3, 1);
    const QDate march5(2004, 3, 5);
    // Each case gives a, b and the expected Mini and Maxi, including their QVariant type, so the
    // result is one of the inputs exactly as given. Numeric texts compare as numbers using the
    // locale's ',' for decimals, and date texts compare as dates. In mixed cases a number sorts
    // below a text.
    const Case cases[] = {
        {"number and numeric text", 10, QString("9"), QString("9"), 10},
        {"numeric texts compare as numbers", QString("10"), QString("9"), QString("9"), QString("10")},
        {"locale decimal separator", QString("2,5"), 2.4, 2.4, QString("2,5")},
        {"texts", QString("b"), QString("a"), QString("a"), QString("b")},
        {"texts by character code", QString("a"), QString("B"), QString("B"), QString("a")},
        {"equal values give ValA to Mini, ValB to Maxi", 3, 3.0, 3, 3.0},
        {"date and date text", march1, QString("2004-03-02"), march1, QString("2004-03-02")},
        {"date text earlier", march5, QString("2004-03-02"), QString("2004-03-02"), march5},
        {"date and time", QDateTime(march1, QTime(8, 0)), QDateTime(march1, QTime(7, 0)),
         QDateTime(march1, QTime(7, 0)), QDateTime(march1, QTime(8, 0))},
        {"booleans count as 1 and 0", true, 0.5, 0.5, true},
        {"false is 0", false, -1, -1, false},
        {"mixed: a number is below a text", 5, QString("abc"), 5, QString("abc")},
        {"mixed: text first", QString("abc"), 5, 5, QString("abc")},
        {"mixed: numeric text and text compare as texts", QString("10"), QString("abc"), QString("10"),
         QString("abc")},
        {"mixed: number and date compare as day counts", 38047, march1, 38047,
         march1},  // 2004-03-01 is 38047
        {"mixed: empty counts as 0", QVariant(), -1, -1, QVariant()},
        {"mixed: empty against text", QVariant(), QString("a"), QVariant(), QString("a")},
    };
    for (const Case& c : cases) {
        const QVariant mini = d.Mini(c.a, c.b);
        const QVariant maxi = d.Maxi(c.a, c.b);
        EXPECT_EQ(mini, c.mini) << c.what;
        EXPECT_EQ(mini.typeId(), c.mini.typeId()) << c.what << " (the value keeps its type)";
        EXPECT_EQ(maxi, c.maxi) << c.what;
        EXPECT_EQ(maxi.typeId(), c.maxi.typeId()) << c.what;
    }
}

TEST(MiniMaxi, NumberAgainstDateAtTheSameDayIsNotGreater) {
    Divers d(Fixed(kEnglish));
    // Maxi keeps 38047.5 over the date, which counts as 38047, and keeps the date over 38046.
    EXPECT_EQ(d.Maxi(38047.5, QDate(2004, 3, 1)), QVariant(38047.5));
    EXPECT_EQ(d.Maxi(38046, QDate(2004, 3, 1)), QVariant(QDate(2004, 3, 1)));
}

TEST(DateText, ReadsDatesAndTimesButNotOtherTexts) {
    const QDate dayZero(1899, 12, 30);
    struct Case {
        const char* text;
        QDateTime expected;  // invalid: not a date
    };
    // Day and month are read in either order where possible, and "95" becomes 1995. A time alone
    // lands on dayZero. An impossible day, month or hour, a three-digit year, a word or a bare
    // number gives no value.
    const Case cases[] = {
        {"2004-03-01", QDateTime(QDate(2004, 3, 1), QTime(0, 0))},
        {"2004-03-01T08:30:15", QDateTime(QDate(2004, 3, 1), QTime(8, 30, 15))},
        {" 2004-3-1 8:30 ", QDateTime(QDate(2004, 3, 1), QTime(8, 30))},
        {"12/12/2004", QDateTime(QDate(2004, 12, 12), QTime(0, 0))},  // the same in either order
        {"12.12.04 23:59", QDateTime(QDate(2004, 12, 12), QTime(23, 59))},
        {"07-07-95", QDateTime(QDate(1995, 7, 7), QTime(0, 0))},
        {"08:30", QDateTime(dayZero, QTime(8, 30))},
        {"2004-02-30", QDateTime()},
        {"31/31/2004", QDateTime()},
        {"25:00", QDateTime()},
        {"12/12/204", QDateTime()},
        {"monday", QDateTime()},
        {"12", QDateTime()},
    };
    // value_or maps "no value" to an invalid QDateTime, so a single comparison covers both
    // outcomes.
    for (const Case& c : cases) {
        const auto read = ReadDateText(c.text);
        EXPECT_EQ(read.value_or(QDateTime()), c.expected) << c.text;
    }
}

TEST(Borner, KeepsTheValueWithinTheBounds) {
    Divers d(Fixed(kEnglish));
    struct Case {
        QVariant value;
        QVariant expected;
    };
    // A numeric text is bounded too, and the result is then the bound itself: "700" gives 100.
    const Case cases[] = {{150, 100}, {-5, 0}, {50, 50}, {0, 0}, {100, 100}, {QString("700"), 100}};
    for (const Case& c : cases) {
        QVariant v = c.value;
        d.Borner(v, 0, 100);
        EXPECT_EQ(v, c.expected) << c.value.toString().toStdString();
    }
    // A value inside the bounds is left as it was, so the text "1" stays a text and does not
    // become a number.
    QVariant period = QString("1");
    d.Borner(period, 0, 2);
    EXPECT_EQ(period, QVariant(QString("1")));  // within the bounds: the value as it was
}

struct NumCase {
    const char* text;
    float expected;
};

// Each call builds its own Divers with the given separators. EXPECT_FLOAT_EQ allows for float
// rounding of values such as 1.2345.
void ExpectNum(const LocaleSeparators& seps, std::initializer_list<NumCase> cases) {
    Divers d(Fixed(seps));
    for (const NumCase& c : cases) {
        EXPECT_FLOAT_EQ(d.Num(QString::fromUtf8(c.text)), c.expected)
            << c.text << " with decimal " << seps.decimal.toStdString();
    }
}

// clang-format off
TEST(Num, ReadsWhatUsersTypeUnderAnEnglishLocale) {
    // Spaces and thousands separators are removed before reading. As many leading characters as
    // form a number are then read, so trailing text is ignored and text with no number gives 0. An
    // exponent without digits ("1.5e") is ignored.
    ExpectNum(kEnglish, {
        {"12", 12},
        {"1,234.5", 1234.5f},
        {"-3.25", -3.25f},
        {"1 234", 1234},
        {"", 0},
        {" ", 0},
        {"abc", 0},
        {"3.5kg", 3.5f},
        {"2E3", 2000},
        {"1.5e", 1.5f},
        {"12,5", 125},         // "," is the locale's thousands separator
        {"1.234,5", 1.2345f},  // not a number here: "," dropped, "." is the decimal point
        {"12a,5", 12},         // one ",", the locale's decimal point is ".": reading stops at the ","
        {"1,2,3x", 123},       // several "," are dropped
        {" 1 234", 0},         // a leading space stops the removal of spaces: no number
    });
}

TEST(Num, ReadsWhatUsersTypeUnderAFrenchLocale) {
    // With ',' as the decimal separator, both an ordinary space and a no-break space between
    // digits count as thousands separators.
    ExpectNum(kFrench, {
        {"1234,5", 1234.5f},
        {"1 234,5", 1234.5f},
        {"1\xC2\xA0" "234,5", 1234.5f},
        {"7", 7},
        {"x", 0},
        {"1.5", 1.5f},      // a "." is read as decimal point anyway
        {"12a,5", 12},      // one "," becomes the decimal point, then the number is read
        {"1,234,5", 12345}, // several "," are dropped
    });
}
// clang-format on

TEST(Num, OverflowIsError6) {
    Divers d(Fixed(kEnglish));
    // Anything beyond the float range raises Overflow, whether it still fits a double (1e39) or
    // not (1e400). 3e38 still fits a float.
    EXPECT_EQ(RaisedNumber<LibError>([&] { d.Num("1e39"); }), ErrNo::Overflow);
    EXPECT_EQ(RaisedNumber<LibError>([&] { d.Num("1e400"); }), ErrNo::Overflow);
    EXPECT_EQ(RaisedNumber<LibError>([&] { d.Num("3e38"); }), 0);
}

TEST(Ceiling, RoundsUpWithinSixteenBits) {
    Divers d(Fixed(kEnglish));
    struct Case {
        double value;
        int expected;
    };
    // Rounding goes toward plus infinity, so -2.3 gives -2 and -0.5 gives 0. Results must fit a
    // signed 16-bit integer, -32768 to 32767.
    const Case cases[] = {{2.3, 3},         {4, 4},         {0.5, 1},          {0, 0}, {-2.3, -2}, {-0.5, 0},
                          {32766.5, 32767}, {32767, 32767}, {-32768.5, -32768}};
    for (const Case& c : cases) EXPECT_EQ(d.Ceiling(c.value), c.expected) << c.value;
    // 32767.01 rounds up to 32768, one past the range, and NaN and infinity have no integer at
    // all, so each of them raises Overflow.
    for (double tooBig : {32767.01, 40000.0, -32769.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(RaisedNumber<LibError>([&] { d.Ceiling(tooBig); }), ErrNo::Overflow) << tooBig;
    }
}

TEST(Remplace, ReplacesTheFirstOccurrenceOnly) {
    Divers d(Fixed(kEnglish));
    // Only the first match is replaced. An empty search text leaves the text unchanged rather than
    // inserting at every position.
    EXPECT_EQ(d.Remplace("a,b,c", ",", ""), "ab,c");
    EXPECT_EQ(d.Remplace("aaa", "a", "bb"), "bbaa");
    EXPECT_EQ(d.Remplace("File * is missing", "*", "C:\\x.cfg"), "File C:\\x.cfg is missing");
    EXPECT_EQ(d.Remplace("abc", "z", "y"), "abc");
    EXPECT_EQ(d.Remplace("abc", "", "y"), "abc");
}

class Launch : public ::testing::Test {
protected:
    bool Exists(const QString& name) const { return QFile::exists(dir_.filePath(name)); }
    QTemporaryDir dir_;
    Divers d_{Fixed(kEnglish)};
};

TEST_F(Launch, RunsTheProgramInItsFolderWithItsArgumentsAndWaits) {
    // The argument text is split on spaces, with double quotes grouping words. Leading, trailing
    // and repeated spaces make no empty arguments.
    EXPECT_TRUE(d_.LaunchAndWaitForApp("touch", dir_.path(), "  one.txt \"two words.txt\"  "));
    EXPECT_TRUE(Exists("one.txt"));
    EXPECT_TRUE(Exists("two words.txt"));
}

TEST_F(Launch, NoShellInterpretsTheCommandLine) {
    // The characters reach the program literally, with no variable expansion and no command
    // separation.
    EXPECT_TRUE(d_.LaunchAndWaitForApp("touch", dir_.path(), "$HOME.txt;x"));
    EXPECT_TRUE(Exists("$HOME.txt;x"));
}

TEST_F(Launch, ProgramMayComeFromTheCommandLine) {
    // With an empty program name and the last argument true, the first word of the command line is
    // taken as the program. A quoted program name is unquoted.
    EXPECT_TRUE(d_.LaunchAndWaitForApp("", dir_.path(), "touch made.txt", true));
    EXPECT_TRUE(Exists("made.txt"));
    EXPECT_TRUE(d_.LaunchAndWaitForApp("\"touch\"", dir_.path(), "quoted.txt"));
    EXPECT_TRUE(Exists("quoted.txt"));
}

TEST_F(Launch, AProgramThatFailsStillRanAndWasWaitedFor) {
    // true means the program ran and was waited for, not that it succeeded; false exits with a
    // non-zero status.
    EXPECT_TRUE(d_.LaunchAndWaitForApp("false", dir_.path(), ""));
}

TEST_F(Launch, FalseWhenTheProgramCannotStart) {
    // A missing program, a command line of only spaces, and a missing working folder each prevent
    // the start.
    EXPECT_FALSE(d_.LaunchAndWaitForApp("/no/such/program", dir_.path(), "x"));
    EXPECT_FALSE(d_.LaunchAndWaitForApp("", dir_.path(), "   "));
    EXPECT_FALSE(d_.LaunchAndWaitForApp("touch", dir_.filePath("missing-folder"), "x"));
}

}  // namespace
