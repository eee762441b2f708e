// Divers under the process's real LC_NUMERIC locale. The "C" locale is always there; the German and
// French locales are compiled into a private folder with localedef (from the system's locale sources)
// when the machine has them, since a fresh system generates no locale of its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>

#include "Divers.h"

namespace {

class SystemLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir;
        for (const char* name : {"de_DE", "fr_FR"}) {
            QProcess localedef;
            localedef.start("localedef",
                            {"-i", name, "-f", "UTF-8", folder_->filePath(QString(name) + ".UTF-8")});
            localedef.waitForFinished(60000);
        }
        setenv("LOCPATH", folder_->path().toLocal8Bit().constData(), 1);
    }
    static void TearDownTestSuite() {
        unsetenv("LOCPATH");
        delete folder_;
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }

    static bool Use(const char* locale) { return std::setlocale(LC_NUMERIC, locale) != nullptr; }

    static QTemporaryDir* folder_;
};
QTemporaryDir* SystemLocale::folder_ = nullptr;

TEST_F(SystemLocale, CLocaleGivesTheDefaults) {
    ASSERT_TRUE(Use("C"));
    Divers d;  // a fresh instance reads the locale anew
    EXPECT_EQ(d.SepDec(), ".");
    EXPECT_EQ(d.SepMil(), ",");  // the C locale has none: the default
    EXPECT_EQ(d.SepList(), ",");
    EXPECT_FLOAT_EQ(d.Num("1,234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(d.Num("2,5"), 25.0f);
}

TEST_F(SystemLocale, GermanLocale) {
    if (!Use("de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE locale could be compiled on this machine";
    Divers d;
    EXPECT_EQ(d.SepDec(), ",");
    EXPECT_EQ(d.SepMil(), ".");
    EXPECT_EQ(d.SepList(), ";");
    EXPECT_FLOAT_EQ(d.Num("1.234,5"), 1234.5f);
    EXPECT_FLOAT_EQ(d.Num("2,5"), 2.5f);
    EXPECT_EQ(d.Mini(QString("2,5"), 2.4), QVariant(2.4));
}

TEST_F(SystemLocale, FrenchLocaleWithItsNarrowNoBreakSpace) {
    if (!Use("fr_FR.UTF-8"))
        GTEST_SKIP() << "no fr_FR locale could be compiled on this machine";
    Divers d;
    EXPECT_EQ(d.SepDec(), ",");
    EXPECT_EQ(d.SepMil(), QString(QChar(0x202F)));
    EXPECT_EQ(d.SepList(), ";");
    EXPECT_FLOAT_EQ(d.Num(QString::fromUtf8("1\u202F234,5")), 1234.5f);
    EXPECT_FLOAT_EQ(d.Num("1 234,5"), 1234.5f);
}

}  // namespace
