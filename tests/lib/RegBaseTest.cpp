/*
 * Tests RegBase, a registry-style store of keys and values kept in an INI file at the given path.
 * Keys are backslash paths under a root. SetRegKey writes and returns false on success, GetRegKey
 * reads and returns a null string when nothing is there, and DelRegKey removes a key with
 * everything below it. Each fixture store sits in folders that do not yet exist inside a fresh
 * temporary folder. Other tests cover where the user store is placed and how a file extension is
 * associated, and they restore every environment variable they change.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "RegBase.h"

namespace {

class RegBaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // The nested folders do not exist at first, so the first successful write must create them.
    QString Store() const { return dir_.filePath("config/tavo/registry.ini"); }
    // Returns an empty array when the file is absent. Comparing these bytes before and after a
    // call proves that it wrote nothing.
    QByteArray StoreBytes() const {
        QFile f(Store());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir_;
    // Declared after dir_, so the temporary folder already exists when Store() is evaluated for
    // this initialiser.
    RegBase reg_{Store()};
};

TEST_F(RegBaseTest, ValuesComeBackAsTheyWereSet) {
    struct Case {
        const char* key;
        const char* valueName;
        QString value;
    };
    // An empty value name stands for the key's own value, and an empty key puts the value directly
    // under the root. The characters that INI syntax gives meaning to, and the surrounding spaces,
    // must all read back unchanged. An empty value must read back as empty but not null.
    const Case cases[] = {
        {"Software\\Orlan\\Tavo", "", "the key's own value"},
        {"Software\\Orlan\\Tavo", "Zoom", "150"},
        {"Software\\Orlan\\Tavo", "Empty", ""},
        {"Software\\Orlan\\Tavo\\Preview", "Title", QString::fromUtf8("Aperçu « rapide », 2 pages")},
        {"Software\\Orlan", "Odd", "@Variant(0), \"quoted\" ; [x] = y \\ back"},
        {"Software\\Orlan", "  spaced  ", "  kept  "},
        {"", "AtTheRoot", "v"},
    };
    for (const Case& c : cases)
        ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, c.key, c.value, c.valueName)) << c.valueName;

    // A second object on the same file shows the values were written to disk and not only held in
    // memory.
    RegBase reopened(Store());
    for (const Case& c : cases) {
        const QString value = reopened.GetRegKey(HKEY_CURRENT_USER, c.key, c.valueName);
        EXPECT_EQ(value, c.value) << c.valueName;
        EXPECT_FALSE(value.isNull()) << c.valueName;
    }
    // Names compare without regard to case, as in the registry; the first spelling stays.
    EXPECT_EQ(reopened.GetRegKey(HKEY_CURRENT_USER, "SOFTWARE\\orlan\\TAVO", "zoom"), "150");
    // Writing with other casing updates the existing entry. The raw file still holds the first
    // spelling, with slashes under the root's name, and gains no second entry.
    ASSERT_FALSE(reopened.SetRegKey(HKEY_CURRENT_USER, "software\\ORLAN\\tavo", "200", "ZOOM"));
    EXPECT_EQ(reopened.GetRegKey(HKEY_CURRENT_USER, "Software\\Orlan\\Tavo", "Zoom"), "200");
    QSettings raw(Store(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("HKEY_CURRENT_USER/Software/Orlan/Tavo/Zoom").toString(), "200");
    EXPECT_FALSE(raw.contains("HKEY_CURRENT_USER/software/ORLAN/tavo/ZOOM"));
}

TEST_F(RegBaseTest, WhatIsNotThereIsANullString) {
    ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, "Software\\Orlan", "1", "One"));
    EXPECT_TRUE(reg_.GetRegKey(HKEY_CURRENT_USER, "Software\\Orlan", "Two").isNull());
    EXPECT_TRUE(reg_.GetRegKey(HKEY_CURRENT_USER, "Software\\Other", "One").isNull());
    // The key exists but has no value of its own, which still reads as null.
    EXPECT_TRUE(reg_.GetRegKey(HKEY_CURRENT_USER, "Software\\Orlan").isNull());  // no default value
    // A store file that was never written reads as null rather than failing.
    EXPECT_TRUE(RegBase(dir_.filePath("none.ini")).GetRegKey(HKEY_CURRENT_USER, "Software", "x").isNull());
}

TEST_F(RegBaseTest, DeletingAKeyTakesItsValuesAndTheKeysBelow) {
    ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, "Software\\Orlan\\Tavo", "1", "A"));
    ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, "Software\\Orlan\\Tavo\\Preview", "2", "B"));
    ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, "Software\\Orlan\\Other", "3", "C"));
    // Deletion also ignores case and removes the subkey Preview, while the sibling Other stays.
    reg_.DelRegKey(HKEY_CURRENT_USER, "software\\orlan\\tavo");
    EXPECT_TRUE(reg_.GetRegKey(HKEY_CURRENT_USER, "Software\\Orlan\\Tavo", "A").isNull());
    EXPECT_TRUE(reg_.GetRegKey(HKEY_CURRENT_USER, "Software\\Orlan\\Tavo\\Preview", "B").isNull());
    EXPECT_EQ(reg_.GetRegKey(HKEY_CURRENT_USER, "Software\\Orlan\\Other", "C"), "3");
}

TEST_F(RegBaseTest, AKeyWithAnEmptyNameIsNeverDeleted) {
    ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, "Software\\Orlan", "kept", "Value"));
    ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, "", "kept too", "AtTheRoot"));
    const QByteArray before = StoreBytes();
    // Keys made of nothing but backslashes count as empty. The store must stay byte-for-byte the
    // same, so deletion never reaches the whole root.
    for (const char* empty : {"", "\\", "\\\\\\"}) reg_.DelRegKey(HKEY_CURRENT_USER, empty);
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(reg_.GetRegKey(HKEY_CURRENT_USER, "Software\\Orlan", "Value"), "kept");
}

TEST_F(RegBaseTest, RefusedCallsReportFailureAndChangeNothing) {
    ASSERT_FALSE(reg_.SetRegKey(HKEY_CURRENT_USER, "Software", "1", "Kept"));
    const QByteArray before = StoreBytes();
    struct Case {
        const char* what;
        int32_t root;
        const char* key;
        const char* valueName;
        bool keyRefused;  // the key itself cannot be deleted either
    };
    // Only HKEY_CURRENT_USER is accepted. A slash in a key is refused, since QSettings treats a
    // slash as a group separator. The two value-name rows keep a valid key, so they skip
    // DelRegKey, which would erase Software.
    const Case cases[] = {
        {"machine root", HKEY_LOCAL_MACHINE, "Software", "x", true},
        {"file classes", HKEY_CLASSES_ROOT, ".cfg", "", true},
        {"other users", HKEY_USERS, "Software", "x", true},
        {"counters", HKEY_PERFORMANCE_DATA, "Software", "x", true},
        {"hardware", HKEY_CURRENT_CONFIG, "Software", "x", true},
        {"dynamic data", HKEY_DYN_DATA, "Software", "x", true},
        {"not a root", 12, "Software", "x", true},
        {"a slash in a key", HKEY_CURRENT_USER, "Soft/ware", "x", true},
        {"a slash in a value name", HKEY_CURRENT_USER, "Software", "a/b", false},
        {"a backslash in a value name", HKEY_CURRENT_USER, "Software", "a\\b", false},
    };
    for (const Case& c : cases) {
        // True means failure: the registry function's own convention.
        EXPECT_TRUE(reg_.SetRegKey(c.root, c.key, "v", c.valueName)) << c.what;
        EXPECT_TRUE(reg_.GetRegKey(c.root, c.key, c.valueName).isNull()) << c.what;
        if (c.keyRefused)
            reg_.DelRegKey(c.root, c.key);
    }
    // Across all refused calls, including the deletions, the file is unchanged.
    EXPECT_EQ(StoreBytes(), before);
}

TEST_F(RegBaseTest, AStoreThatCannotBeWrittenIsAFailure) {
    QFile plain(dir_.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A plain file stands where the store needs a folder, so the folders cannot be created and the
    // write fails.
    RegBase blocked(dir_.filePath("plain/tavo/registry.ini"));  // a file where a folder should be
    EXPECT_TRUE(blocked.SetRegKey(HKEY_CURRENT_USER, "Software", "v", "x"));
}

TEST(RegBaseStore, TheUserStoreIsInTheXdgConfigFolder) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg-config");
    EXPECT_EQ(RegBase::UserStorePath(), "/tmp/xdg-config/tavo/registry.ini");
    // Following the XDG base directory rule, a relative value is ignored and ~/.config is used
    // instead.
    qputenv("XDG_CONFIG_HOME", "relative/config");  // not absolute: ignored
    EXPECT_EQ(RegBase::UserStorePath(), QDir::homePath() + "/.config/tavo/registry.ini");
    // A null saved value means the variable was unset before, which is different from being set to
    // empty.
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);
}

// The association goes to this process's XDG folders (here a temporary home); the installed update
// commands run there, those that are missing are skipped.
TEST_F(RegBaseTest, AnExtensionIsAssociatedInTheUsersXdgFolders) {
    // All three XDG variables are redirected into the temporary folder, so the association writes
    // only there.
    const char* names[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"};
    QList<QByteArray> saved;
    for (const char* name : names) saved.append(qgetenv(name));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.filePath("share")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath("config")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dir_.filePath("system")));

    // Success leaves a MIME package file and a desktop entry, each named after the extension,
    // under the data home.
    EXPECT_TRUE(reg_.SetRegExtAssociation("/opt/tavo/tavo", "cfg", "", "Vigil configuration", 0));
    EXPECT_TRUE(QFile::exists(dir_.filePath("share/mime/packages/tavo-cfg.xml")));
    EXPECT_TRUE(QFile::exists(dir_.filePath("share/applications/tavo-cfg.desktop")));
    // An extension containing a space is refused, and no desktop entry is created for it.
    EXPECT_FALSE(reg_.SetRegExtAssociation("/opt/tavo/tavo", "h s", "", "History", 0));
    EXPECT_FALSE(QFile::exists(dir_.filePath("share/applications/tavo-h s.desktop")));

    for (int i = 0; i < 3; ++i) {
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

}  // namespace
