/*
 * Tests how DataDirectory picks the folder for the program's data and seeds it from installed
 * copies. Each test builds a fake tree in a temporary directory: a program folder, an installed
 * share folder holding tavo1.dat and tavo2.dat, and a home folder. It passes them in an Inputs
 * value, so Choose runs without the real environment. Only the last two tests read the live
 * process, its own folder and TAVO_DATA_DIR, and the last one restores that variable.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "DataDirectory.h"
#include "QStringPrinter.h"

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // An ASSERT in a void helper only returns from the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A placeholder rather than an empty array lets a failed expectation tell a missing file from
    // an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class DataDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        program_ = root_.filePath("opt/tavo/bin");
        installed_ = root_.filePath("opt/tavo/share/tavo");
        home_ = root_.filePath("home");
        ASSERT_TRUE(QDir().mkpath(program_) && QDir().mkpath(installed_) && QDir().mkpath(home_));
        writeFile(installed_ + "/tavo1.dat", "installed texts");
        writeFile(installed_ + "/tavo2.dat", "installed settings");
    }
    DataDirectory::Inputs Inputs() const {
        DataDirectory::Inputs in;
        in.programDir = program_;
        in.programDirWritable = true;
        in.home = home_;
        // Seed files are looked for in these folders; here only installed_ holds them.
        in.installedDirs = {program_, installed_};
        return in;
    }
    // An installed copy: the program's folder cannot be written.
    DataDirectory::Inputs InstalledInputs() const {
        DataDirectory::Inputs in = Inputs();
        in.programDirWritable = false;
        return in;
    }

    QTemporaryDir root_;
    QString program_;
    QString installed_;
    QString home_;
};

TEST_F(DataDirectoryTest, OptionComesFirstThenEnvironment) {
    DataDirectory::Inputs in = Inputs();
    in.overrideDir = root_.filePath("chosen/");
    in.environmentDir = root_.filePath("env");
    // The option wins over the environment and is cleaned, which drops the trailing slash.
    EXPECT_EQ(DataDirectory::Choose(in), QDir::cleanPath(root_.filePath("chosen")));
    in.overrideDir.clear();
    EXPECT_EQ(DataDirectory::Choose(in), root_.filePath("env"));
    // Neither is seeded: the caller chose the folder.
    EXPECT_FALSE(QFile::exists(root_.filePath("env/tavo1.dat")));
}

TEST_F(DataDirectoryTest, AChosenFolderIsSeededOnlyWhenItHoldsNothing) {
    const QStringList installed = Inputs().installedDirs;
    const QString absent = root_.filePath("new/data");
    // A folder that does not exist yet is created and seeded; SeedIfEmpty returns true when it
    // seeded.
    EXPECT_TRUE(DataDirectory::SeedIfEmpty(absent, installed));
    EXPECT_EQ(readFile(absent + "/tavo1.dat"), "installed texts");
    EXPECT_EQ(readFile(absent + "/tavo2.dat"), "installed settings");

    const QString empty = root_.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    EXPECT_TRUE(DataDirectory::SeedIfEmpty(empty, installed));
    EXPECT_EQ(readFile(empty + "/tavo2.dat"), "installed settings");

    // A folder with anything in it is the user's: a missing database stays missing (and is reported).
    const QString used = root_.filePath("used");
    ASSERT_TRUE(QDir().mkpath(used));
    writeFile(used + "/tavo.ini", "[General]\n");
    EXPECT_FALSE(DataDirectory::SeedIfEmpty(used, installed));
    EXPECT_FALSE(QFile::exists(used + "/tavo1.dat"));
}

TEST_F(DataDirectoryTest, WritableProgramFolderIsTheDataFolder) {
    EXPECT_EQ(DataDirectory::Choose(Inputs()), program_);
    // Choosing the program folder creates nothing under home.
    EXPECT_FALSE(QFile::exists(home_ + "/.local/share/tavo"));
}

TEST_F(DataDirectoryTest, InstalledCopySeedsThePerUserFolderOnce) {
    DataDirectory::Inputs in = InstalledInputs();
    const QString dir = DataDirectory::Choose(in);
    EXPECT_EQ(dir, home_ + "/.local/share/tavo");
    EXPECT_EQ(readFile(dir + "/tavo1.dat"), "installed texts");
    EXPECT_EQ(readFile(dir + "/tavo2.dat"), "installed settings");
    EXPECT_TRUE(QFileInfo(dir + "/tavo2.dat").isWritable());

    // The user's settings are never overwritten; a missing file is seeded again.
    writeFile(dir + "/tavo2.dat", "user settings");
    ASSERT_TRUE(QFile::remove(dir + "/tavo1.dat"));
    EXPECT_EQ(DataDirectory::Choose(in), dir);
    EXPECT_EQ(readFile(dir + "/tavo2.dat"), "user settings");
    EXPECT_EQ(readFile(dir + "/tavo1.dat"), "installed texts");
    // No .part file is left behind after seeding.
    EXPECT_FALSE(QFile::exists(dir + "/tavo1.dat.part"));
}

TEST_F(DataDirectoryTest, XdgDataHomeIsUsedWhenAbsolute) {
    DataDirectory::Inputs in = InstalledInputs();
    in.xdgDataHome = root_.filePath("xdg");
    EXPECT_EQ(DataDirectory::Choose(in), root_.filePath("xdg/tavo"));
    EXPECT_EQ(readFile(root_.filePath("xdg/tavo/tavo1.dat")), "installed texts");
    in.xdgDataHome = "relative/xdg";  // not absolute: ignored
    EXPECT_EQ(DataDirectory::Choose(in), home_ + "/.local/share/tavo");
}

TEST_F(DataDirectoryTest, ThisProcessSeesItsOwnFolder) {
    const DataDirectory::Inputs in = DataDirectory::CurrentInputs();
    // The test binary is named stores_unit_tests and sits in programDir.
    EXPECT_TRUE(QFileInfo(in.programDir + "/stores_unit_tests").isFile());
    EXPECT_TRUE(in.programDirWritable);  // the build tree
    EXPECT_EQ(in.installedDirs.value(0), in.programDir);
}

TEST_F(DataDirectoryTest, ProcessSettingsReachPath) {
    const QByteArray previous = qgetenv("TAVO_DATA_DIR");
    qputenv("TAVO_DATA_DIR", root_.filePath("from-env").toUtf8());
    // Reset makes Path see the changed environment variable.
    DataDirectory::Reset();
    EXPECT_EQ(DataDirectory::Path(), root_.filePath("from-env"));
    // SetOverride takes precedence over the environment, and an empty string removes it.
    DataDirectory::SetOverride(root_.filePath("from-option"));
    EXPECT_EQ(DataDirectory::FilePath("tavo.ini"), root_.filePath("from-option/tavo.ini"));
    DataDirectory::SetOverride(QString());
    // Puts the variable back as it was, unset if it was unset, so later tests see the real
    // setting.
    if (previous.isNull())
        qunsetenv("TAVO_DATA_DIR");
    else
        qputenv("TAVO_DATA_DIR", previous);
    DataDirectory::Reset();
}

}  // namespace
