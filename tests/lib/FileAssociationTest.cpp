/*
 * Tests XdgText, which checks and escapes values for XDG files, and FileAssociation, which
 * registers a file extension as a MIME type opened by a program. Register writes a MIME package
 * file and a desktop entry under the user's data folder, then runs the database commands through a
 * runner callback. The fixture's runner records each command line and answers Done, or Failed for
 * the program named in failing_. All places point into a temporary folder, so the real home folder
 * is never touched. The expected order is the files first, then the database updates, then the
 * default application.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "FileAssociation.h"
#include "XdgText.h"

namespace {

using Outcome = FileAssociation::Outcome;

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are created first, so a globs2 file can be placed deep inside the fake XDG tree.
void WriteText(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(XdgText, ExtensionsAreLettersDigitsAndAFewSigns) {
    // Valid extensions are ASCII letters, digits, '-', '+' and '_', at most 32 characters long;
    // the 33-character one fails.
    for (const char* good :
         {"cfg", "his", "HIS", "tar-gz", "c++", "a_b", "x1", "abcdefghijklmnopqrstuvwxyz012345"})
        EXPECT_TRUE(XdgText::IsValidExtension(good)) << good;
    for (const char* bad :
         {"", ".cfg", "c fg", "cfg;", "a/b", "a*", "x\n", "%f", "abcdefghijklmnopqrstuvwxyz0123456"})
        EXPECT_FALSE(XdgText::IsValidExtension(bad)) << bad;
    // Non-ASCII letters are refused as well.
    EXPECT_FALSE(XdgText::IsValidExtension(QString::fromUtf8("été")));
}

TEST(XdgText, ControlCharactersAreFound) {
    EXPECT_FALSE(XdgText::HasControlCharacters(QString::fromUtf8("Vigil configuration « été »")));
    // C0 controls, DEL and the C1 control 0x85 all count, while printable non-ASCII characters
    // such as « and é do not.
    for (const QString& bad : {QString("a\nb"), QString("a\tb"), QString("a\rb"), QString("\x7f"),
                               QString(QChar(0x85)), QString(QChar(0))})
        EXPECT_TRUE(XdgText::HasControlCharacters(bad)) << bad.toStdString();
}

TEST(XdgText, ValuesAreEscapedForTheirFile) {
    struct Case {
        QString in;
        QString exec;
        QString desktop;
        QString xml;
    };
    // An Exec argument is quoted when it contains a space, a special character or nothing. Inside
    // the quotes ", $, ` and backslash are escaped, and % is doubled so "%f" is not a field code.
    // A desktop value only doubles backslashes and writes a leading space as \s. XML escapes <, >,
    // & and both kinds of quote.
    const Case cases[] = {
        {"/opt/tavo/tavo", "/opt/tavo/tavo", "/opt/tavo/tavo", "/opt/tavo/tavo"},
        {"/opt/my tavo/tavo", "\"/opt/my tavo/tavo\"", "/opt/my tavo/tavo", "/opt/my tavo/tavo"},
        {"100%", "100%%", "100%", "100%"},
        {"%f", "%%f", "%f", "%f"},
        {"a\"b$c`d\\e", "\"a\\\"b\\$c\\`d\\\\e\"", "a\"b$c`d\\\\e", "a&quot;b$c`d\\e"},
        {"<x & 'y'>", "\"<x & 'y'>\"", "<x & 'y'>", "&lt;x &amp; &#39;y&#39;&gt;"},
        {" lead", "\" lead\"", "\\slead", " lead"},
        {"", "\"\"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XdgText::ExecArgument(c.in), c.exec) << c.in.toStdString();
        EXPECT_EQ(XdgText::DesktopValue(c.in), c.desktop) << c.in.toStdString();
        EXPECT_EQ(XdgText::Xml(c.in), c.xml) << c.in.toStdString();
    }
}

// A temporary XDG home: the user's data and configuration folders, and a system data folder whose MIME
// database the test fills.
class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        places_.dataHome = dir_.filePath("home/.local/share");
        places_.configHome = dir_.filePath("home/.config");
        places_.dataDirs = {dir_.filePath("system")};
    }
    FileAssociation Recording() {
        // Each call records "program arguments". filesAtFirstCommand_ is set on the first call
        // only, because value_or keeps that first answer for every later call.
        return FileAssociation(places_, [this](const QString& program, const QStringList& arguments) {
            commands_.append(program + ' ' + arguments.join(' '));
            // The type is on disk before any database is updated.
            filesAtFirstCommand_ = filesAtFirstCommand_.value_or(QFileInfo::exists(PackageFile()) &&
                                                                 QFileInfo::exists(DesktopFile()));
            return program == failing_ ? Outcome::Failed : Outcome::Done;
        });
    }
    QString PackageFile() const { return places_.dataHome + "/mime/packages/tavo-cfg.xml"; }
    QString DesktopFile() const { return places_.dataHome + "/applications/tavo-cfg.desktop"; }

    QTemporaryDir dir_;
    FileAssociation::Places places_;
    QStringList commands_;
    std::optional<bool> filesAtFirstCommand_;
    QString failing_;
};

TEST_F(FileAssociationTest, TheTypeTheDesktopEntryAndTheDatabaseUpdates) {
    // The type and desktop file names come from the program's file name and the extension: tavo
    // and cfg give application/x-tavo-cfg and tavo-cfg.desktop. Exec is the program, then the
    // command text, then %f.
    ASSERT_TRUE(Recording().Register("/opt/tavo/tavo", "cfg", "--open", "Vigil configuration"));

    EXPECT_EQ(ReadAll(PackageFile()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-tavo-cfg\">\n"
              "    <comment>Vigil configuration</comment>\n"
              "    <glob pattern=\"*.cfg\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
    EXPECT_EQ(ReadAll(DesktopFile()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=tavo\n"
              "Comment=Vigil configuration\n"
              "Exec=/opt/tavo/tavo --open %f\n"
              "MimeType=application/x-tavo-cfg;\n"
              "NoDisplay=true\n"
              "Terminal=false\n");
    const QStringList expected = {
        "update-mime-database " + places_.dataHome + "/mime",
        "update-desktop-database " + places_.dataHome + "/applications",
        "xdg-mime default tavo-cfg.desktop application/x-tavo-cfg",
    };
    EXPECT_EQ(commands_, expected);
    EXPECT_EQ(filesAtFirstCommand_, true);
}

TEST_F(FileAssociationTest, ValuesFromOutsideStayValues) {
    ASSERT_TRUE(Recording().Register("/opt/my tools/tavo", "cfg", "--title \"50% & more\"",
                                     QString::fromUtf8("Fichier <config> « Vigil » 100%\\")));
    const QByteArray entry = ReadAll(DesktopFile());
    // The program path is quoted for its space and the % of the command text is doubled, while the
    // command's own quotes are kept. The desktop Comment doubles the trailing backslash, and the
    // XML comment escapes only the angle brackets.
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my tools/tavo\" --title \"50%% & more\" %f\n"))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(QString::fromUtf8("\nComment=Fichier <config> « Vigil » 100%\\\\\n").toUtf8()))
        << entry.toStdString();
    const QByteArray package = ReadAll(PackageFile());
    EXPECT_TRUE(package.contains(
        QString::fromUtf8("<comment>Fichier &lt;config&gt; « Vigil » 100%\\</comment>").toUtf8()))
        << package.toStdString();
}

TEST_F(FileAssociationTest, RefusedValuesWriteNothing) {
    struct Case {
        const char* what;
        QString appPath;
        QString ext;
        QString cmd;
        QString desc;
    };
    // Each case would let a value break out of its line or field, or leave no usable name. The
    // checks after the loop confirm that no file is written and no command runs.
    const Case cases[] = {
        {"an extension with a dot", "/opt/tavo/tavo", ".cfg", "", "d"},
        {"an extension with a space", "/opt/tavo/tavo", "c fg", "", "d"},
        {"an extension with a glob", "/opt/tavo/tavo", "*", "", "d"},
        {"an empty extension", "/opt/tavo/tavo", "", "", "d"},
        {"a line break in the description", "/opt/tavo/tavo", "cfg", "", "d\nExec=/bin/sh"},
        {"a line break in the command", "/opt/tavo/tavo", "cfg", "--x\n[Desktop Action x]", "d"},
        {"a control character in the program", "/opt/tavo/ta\tvo", "cfg", "", "d"},
        {"no program", "", "cfg", "", "d"},
        {"a program name that makes no type", "/opt/tavo/t@vo", "cfg", "", "d"},
    };
    for (const Case& c : cases) EXPECT_FALSE(Recording().Register(c.appPath, c.ext, c.cmd, c.desc)) << c.what;
    EXPECT_TRUE(commands_.isEmpty());
    // A refused registration does not even create the data folder.
    EXPECT_FALSE(QFileInfo::exists(places_.dataHome));
}

TEST_F(FileAssociationTest, AnExtensionOfAnotherTypeIsLeftToIt) {
    // globs2 lines are weight:type:pattern. Here *.his belongs to another type in the system
    // database, while *.cfg belongs to this program's own type.
    WriteText(places_.dataDirs[0] + "/mime/globs2",
              "# comment\n50:text/x-other:*.his\n50:application/x-tavo-cfg:*.cfg\n");
    EXPECT_FALSE(Recording().Register("/opt/tavo/tavo", "his", "", "History"));
    // The extension is compared without regard to case, so "HIS" is refused as well.
    EXPECT_FALSE(Recording().Register("/opt/tavo/tavo", "HIS", "", "History"));
    EXPECT_FALSE(QFileInfo::exists(places_.dataHome + "/mime/packages/tavo-his.xml"));
    EXPECT_TRUE(commands_.isEmpty());
    // Our own type may be registered again (for example after the program moved).
    EXPECT_TRUE(Recording().Register("/usr/bin/tavo", "cfg", "", "Vigil configuration"));
    // The user's database comes first.
    WriteText(places_.dataHome + "/mime/globs2", "60:application/x-tavo-his:*.his\n");
    // Once the user's entry gives *.his to this program's type, the system's claim no longer
    // blocks the registration.
    EXPECT_TRUE(Recording().Register("/usr/bin/tavo", "his", "", "History"));
}

TEST_F(FileAssociationTest, ADesktopEntryThatCannotBeWrittenTakesTheTypeAway) {
    // A plain file where the applications folder should be makes the desktop entry impossible to
    // write. The package file already written is removed again, and no command runs.
    WriteText(places_.dataHome + "/applications", "a file where the folder should be");
    EXPECT_FALSE(Recording().Register("/opt/tavo/tavo", "cfg", "", "Vigil configuration"));
    EXPECT_FALSE(QFileInfo::exists(PackageFile()));
    EXPECT_TRUE(commands_.isEmpty());

    // A type written before is put back as it was.
    WriteText(PackageFile(), "the earlier package");
    EXPECT_FALSE(Recording().Register("/opt/tavo/tavo", "cfg", "", "Vigil configuration"));
    EXPECT_EQ(ReadAll(PackageFile()), "the earlier package");
}

TEST_F(FileAssociationTest, MissingCommandsAreSkippedAndAFailingOneFails) {
    // A runner answering Missing for every command still lets Register succeed, so absent tools
    // are not an error.
    FileAssociation missing(places_, [](const QString&, const QStringList&) { return Outcome::Missing; });
    EXPECT_TRUE(missing.Register("/opt/tavo/tavo", "cfg", "", "Vigil configuration"));

    failing_ = "update-desktop-database";
    EXPECT_FALSE(Recording().Register("/opt/tavo/tavo", "cfg", "", "Vigil configuration"));
    // The two are update-mime-database and the failing update-desktop-database.
    EXPECT_EQ(commands_.size(), 2);  // xdg-mime is not run after a failure
}

// With the system's own update-mime-database, the user's database gives the extension to the type.
TEST_F(FileAssociationTest, TheInstalledMimeDatabaseLearnsTheType) {
    if (QStandardPaths::findExecutable("update-mime-database").isEmpty())
        GTEST_SKIP() << "update-mime-database is not installed";
    // No runner is passed here, so the system's commands are expected to run against the temporary
    // places.
    FileAssociation association(places_);
    ASSERT_TRUE(association.Register("/opt/tavo/tavo", "his", "", "Vigil history"));
    // OwnerOf reads back which type the databases, as rebuilt by the real command, now give the
    // extension to.
    EXPECT_EQ(association.OwnerOf("his"), "application/x-tavo-his");
    EXPECT_TRUE(ReadAll(places_.dataHome + "/mime/globs2").contains("application/x-tavo-his:*.his"));
}

}  // namespace
