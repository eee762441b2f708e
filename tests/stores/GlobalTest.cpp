/*
 * Tests the program-wide stores in Global through StoresFixture, which points the data directory
 * at a temporary copy of the fixture databases, closes the stores around each test and records
 * every error report and every call of the fatal hook. Text lookups through GetText, GetToolTip
 * and MenuCaption follow the language set by SetCurrentLanguage; settings are read with GetConfig
 * and written with WriteConfig. A missing or unreadable database gives empty results, a recorded
 * report and a fatal-hook call, while a write raises.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "DbError.h"
#include "Global.h"
#include "Passwords.h"
#include "RunTimeError.h"
#include "StoresFixture.h"

namespace {

using GlobalTest = StoresFixture;

TEST_F(GlobalTest, GetTextFollowsTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* number;
        const char* text;
    };
    // With no language the fourth column, Standard, answers; surrounding spaces are trimmed, a
    // null cell gives "", a missing numeric row gives its number between "#" signs, and a key that
    // is not a whole number gives "".
    const Case cases[] = {
        {"", "100", "Default hundred"},  // no language: the fourth column
        {"English", "100", "Hundred"},
        {"Français", "100", "Cent"},
        {"Deutsch", "100", "Hundert"},  // not offered, but a column all the same
        {"English", " 100 ", "Hundred"},
        {"English", "101", ""},  // null cell
        {"English", "1001", "#1001#"},
        {"English", "abc", ""},
        {"English", "", ""},
        {"English", "15x", ""},
        {"Français", "1", "aide.html"},
    };
    for (const Case& c : cases) {
        SetCurrentLanguage(c.language);
        EXPECT_EQ(GetText(c.number), c.text) << c.language << " " << c.number;
    }
    // None of these cases, not even a missing row, is reported as an error.
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GlobalTest, ToolTipsAndMenuCaptions) {
    SetCurrentLanguage("Français");
    EXPECT_EQ(GetToolTip("100"), "Bulle");
    EXPECT_EQ(GetToolTip("1001"), "");  // no "#" form for tooltips
    EXPECT_EQ(GetToolTip("x"), "");

    // MenuCaption sets *found so a missing key can be told from an empty caption.
    bool found = false;
    EXPECT_EQ(MenuCaption("mnuFileQuit", &found), "&Quitter");
    EXPECT_TRUE(found);
    EXPECT_EQ(MenuCaption("mnuNothing", &found), "");
    EXPECT_FALSE(found);
    SetCurrentLanguage("");
    EXPECT_EQ(MenuCaption("cmdBoutons1", &found), "Default button");
    EXPECT_TRUE(found);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GlobalTest, UnknownLanguageFallsBackToTheDefaultColumnForTheRun) {
    // Names matching no column, including ones carrying quotes and SQL text, select the Standard
    // column instead.
    const QString strangers[] = {"Klingon", "x\" FROM T_Labels; --", "English' OR 1=1 --"};
    for (const QString& language : strangers) {
        SetCurrentLanguage(language);
        EXPECT_EQ(GetText("100"), "Default hundred") << language.toStdString();
        // CurrentLanguage then reports Standard, and the fallback also holds for tooltips and menu
        // captions.
        EXPECT_EQ(CurrentLanguage(), "Standard");
        EXPECT_EQ(GetToolTip("100"), "Default tip");
    }
    SetCurrentLanguage("Klingon");
    bool found = false;
    EXPECT_EQ(MenuCaption("mnuFileQuit", &found), "Default quit");
    EXPECT_EQ(CurrentLanguage(), "Standard");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GlobalTest, OfferedLanguagesSkipAnEmptyRowZeroCell) {
    // Deutsch is a column but is not offered, because its cell in row 0 is null.
    EXPECT_EQ(OfferedLanguages(), QStringList({"English", "Français"}));
}

TEST_F(GlobalTest, GetConfigReadsTagsAsDecimalText) {
    struct Case {
        const char* tag;
        const char* value;
    };
    // Tags are parsed as whole decimal numbers, so "15x" does not read row 15; a missing row and
    // an empty value both give "".
    const Case cases[] = {
        {"20", "Fixture company"},
        {"21", "Line 1\nLine 2"},
        {"30", "1"},
        {"10", ""},
        {"22", ""},  // no such row
        {"15x", ""},
        {"", ""},
        {"abc", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetConfig(c.tag), c.value) << c.tag;
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(fatalCalls_, 0);
}

TEST_F(GlobalTest, SettingWriteIsSeenByTheNextGetConfig) {
    ASSERT_EQ(GetConfig("20"), "Fixture company");  // the held-open connection exists first
    EXPECT_TRUE(WriteConfig("20", "ACME Alarms"));
    EXPECT_EQ(GetConfig("20"), "ACME Alarms");
    EXPECT_TRUE(WriteConfig("30", "0"));
    EXPECT_EQ(GetConfig("30"), "0");
    EXPECT_TRUE(WriteConfig("20", ""));
    EXPECT_EQ(GetConfig("20"), "");

    EXPECT_FALSE(WriteConfig("22", "logo.png"));  // no row: silently not written
    EXPECT_EQ(GetConfig("22"), "");
    // A malformed tag is refused the same way as a missing row.
    EXPECT_FALSE(WriteConfig("2x", "value"));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GlobalTest, MissingSettingsDatabaseIsReportedAndRunsTheFatalHook) {
    ASSERT_TRUE(QFile::remove(DataFile("tavo2.dat")));
    // The read gives "" instead of raising, runs the fatal hook once and records one report naming
    // Global.GetConfig and FileNotFound.
    EXPECT_EQ(GetConfig("20"), "");
    EXPECT_EQ(fatalCalls_, 1);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].where, "Global.GetConfig");
    EXPECT_EQ(reports_[0].number, DbErr::FileNotFound);

    QString error;
    // OpenSettingsDatabase reports the same failure through its message, while WriteConfig raises
    // it as a RunTimeError.
    EXPECT_FALSE(OpenSettingsDatabase(&error));
    EXPECT_TRUE(error.contains("3024")) << error.toStdString();
    try {
        WriteConfig("20", "x");
        ADD_FAILURE() << "a write without database must raise";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), DbErr::FileNotFound);
    }
}

TEST_F(GlobalTest, DatabasesWithAWrongKeyAreRefused) {
    // Each file opened with the other's key: the text database in place of the settings and back.
    ASSERT_TRUE(QFile::remove(DataFile("tavo2.dat")));
    // The text database copied over the settings file cannot be opened with the settings key.
    ASSERT_TRUE(QFile::copy(DataFile("tavo1.dat"), DataFile("tavo2.dat")));
    QString error;
    EXPECT_FALSE(OpenSettingsDatabase(&error));
    EXPECT_TRUE(error.startsWith("Not a valid password.")) << error.toStdString();
    EXPECT_EQ(GetConfig("20"), "");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].number, DbErr::NotValidPassword);
    EXPECT_EQ(fatalCalls_, 1);
}

// A settings file that opens but cannot be read as the settings (empty, the wrong content, damaged)
// is as fatal as a missing one, and grants no access even when the fatal hook returns.
TEST_F(GlobalTest, AnUnreadableSettingsDatabaseIsFatalAndNeverAnEmptyPassword) {
    struct Case {
        const char* name;
        QByteArray content;
    };
    QFile plain(DataFile("tavo1.dat"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    QByteArray damaged = plain.readAll();
    // Overwrites 4000 bytes from offset 100 with a constant byte, keeping the first 100 bytes of
    // the encoded text database.
    damaged.replace(100, 4000, QByteArray(4000, '\x5A'));
    const Case cases[] = {
        {"zero bytes", QByteArray()},
        {"not a database", QByteArray(4096, 'x')},
        {"damaged pages", damaged},
    };
    for (const Case& c : cases) {
        // Stores, reports and the fatal-call count are reset so each case is checked on its own.
        CloseStores();
        reports_.clear();
        fatalCalls_ = 0;
        QFile file(DataFile("tavo2.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << c.name;
        file.write(c.content);
        file.close();
        QString error;
        EXPECT_FALSE(OpenSettingsDatabase(&error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // LookupConfig gives no value at all, unlike GetConfig's empty string, so an unreadable
        // row is not mistaken for an empty one.
        EXPECT_EQ(LookupConfig("10"), std::nullopt) << c.name;
        EXPECT_EQ(fatalCalls_, 1) << c.name;
        EXPECT_FALSE(PasswordMatches(10, "")) << c.name << ": an empty entry opens nothing";
        // An unreadable settings store counts the password as set, so no entry is accepted.
        EXPECT_TRUE(PasswordIsSet(10)) << c.name;
        ASSERT_FALSE(reports_.empty()) << c.name;
        EXPECT_EQ(reports_[0].where, "Global.GetConfig") << c.name;
    }
}

TEST_F(GlobalTest, MissingTextDatabase) {
    ASSERT_TRUE(QFile::remove(DataFile("tavo1.dat")));
    QString error;
    EXPECT_FALSE(OpenTextDatabase(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(GetText("100"), "");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].where, "Global.GetText");
    EXPECT_EQ(reports_[0].number, DbErr::FileNotFound);
    EXPECT_TRUE(OfferedLanguages().isEmpty());
}

TEST_F(GlobalTest, TextDatabaseOpensOnce) {
    QString error;
    EXPECT_TRUE(OpenTextDatabase(&error));
    EXPECT_EQ(GetText("100"), "Default hundred");
    // Held open: the lookups go on when the file goes away.
    ASSERT_TRUE(QFile::remove(DataFile("tavo1.dat")));
    EXPECT_EQ(GetText("100"), "Default hundred");
    // A second OpenTextDatabase succeeds without the file, so it keeps the connection already open
    // rather than reopening.
    EXPECT_TRUE(OpenTextDatabase(&error));
}

TEST_F(GlobalTest, IniFileLivesInTheDataDirectory) {
    // The ini file sits in the overridden data directory and is created by the first SetIniParam.
    EXPECT_EQ(IniFileName(), DataFile("tavo.ini"));
    EXPECT_EQ(GetIniParam("General", "Language", ""), "");
    EXPECT_EQ(GetIniParam("General", "Preview", "0"), "0");

    SetIniParam("General", "Language", "Français");
    SetIniParam("MRU", "1", "/home/tech/site.cfg");
    SetIniParam("MRU", "2", "/home/tech/other.cfg");
    EXPECT_TRUE(QFile::exists(DataFile("tavo.ini")));
    // Section and key names match without regard to case.
    EXPECT_EQ(GetIniParam("general", "language", ""), "Français");
    EXPECT_EQ(GetIniParam("MRU", "2", ""), "/home/tech/other.cfg");

    DelIniSection("MRU");
    EXPECT_EQ(GetIniParam("MRU", "1", "none"), "none");
    EXPECT_EQ(GetIniParam("General", "Language", ""), "Français");
}

}  // namespace
