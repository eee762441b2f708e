/*
 * Checks the FilesPaths path helpers against tables of cases, in both the backslash and the slash
 * form. The helpers cover splitting a path into folder, name, title and extension, dropping one
 * trailing separator, expressing a path relative to a folder, and creating uniquely named
 * temporary files. Every test uses the one shared instance from FilesPathsInstance. RelPath is
 * also checked to leave the shared tokenizer's position alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "FilesPaths.h"
#include "StrToKclass.h"

namespace {

FilesPaths& fp = FilesPathsInstance();

TEST(PathParts, SplitBothForms) {
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* title;
        const char* ext;
    };
    // The title runs up to the last dot and the extension follows it, even across separators. Any
    // backslash selects the backslash form, which splits on backslashes only.
    const Case cases[] = {
        {"C:\\a\\b.txt", "C:\\a", "b.txt", "C:\\a\\b", "txt"},
        {"b.txt", "", "b.txt", "b", "txt"},  // a bare name
        {"C:\\dir.old\\name", "C:\\dir.old", "name", "C:\\dir",
         "old\\name"},  // the last dot may be in a folder
        {"C:\\", "C:", "", "C:\\", ""},
        {"\\\\srv\\share\\f.his", "\\\\srv\\share", "f.his", "\\\\srv\\share\\f", "his"},
        {"/home/u/b.txt", "/home/u", "b.txt", "/home/u/b", "txt"},
        {"/b.txt", "", "b.txt", "/b", "txt"},  // as "\b.txt": the root is not kept
        {"/home/dir.old/name", "/home/dir.old", "name", "/home/dir", "old/name"},
        {"C:\\odd/name.txt", "C:", "odd/name.txt", "C:\\odd/name",
         "txt"},  // a "\" makes it the backslash form
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fp.GetDirectoryFromPath(c.path), c.directory) << c.path;
        EXPECT_EQ(fp.GetFilenameFromPath(c.path), c.name) << c.path;
        EXPECT_EQ(fp.GetFileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(fp.GetFileExt(c.path), c.ext) << c.path;
    }
}

TEST(PathParts, DeleteLastSlashRemovesOneSeparator) {
    // Only a separator of the path's own form goes, so "a\b/" keeps its slash; "/" becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\", "C:"},
        {"C:\\a\\\\", "C:\\a\\"},
        {"C:\\a", "C:\\a"},
        {"/home/u/", "/home/u"},
        {"/home//", "/home/"},
        {"/", ""},
        {"", ""},
        {"a\\b/", "a\\b/"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(fp.DeleteLastSlash(path), expected) << path;
}

TEST(RelPath, ExpressesAPathRelativeToAFolder) {
    struct Case {
        const char* ref;
        const char* abs;
        const char* result;
        const char* absAfter;  // the caller's variable afterwards
    };
    // RelPath also rewrites its second argument, dropping one trailing separator when a relative
    // result is given. For example, "C:\data\his\" against "C:\data\cfg\" gives "..\his" and
    // leaves "C:\data\his". Differing drives, first folders or forms, and paths that are not
    // rooted, return the absolute path untouched.
    const Case cases[] = {
        {"C:\\data\\cfg", "C:\\data\\his\\2004", "..\\his\\2004", "C:\\data\\his\\2004"},
        {"C:\\data\\cfg\\", "C:\\data\\his\\", "..\\his", "C:\\data\\his"},
        {"c:\\DATA\\cfg", "C:\\data\\his", "..\\his", "C:\\data\\his"},  // backslash paths ignore case
        {"C:\\data", "C:\\data\\his\\2004", "his\\2004", "C:\\data\\his\\2004"},
        {"C:\\data\\cfg\\x", "C:\\data", "..\\..", "C:\\data"},
        {"C:\\data", "C:\\data", "", "C:\\data"},
        {"D:\\data\\cfg", "C:\\data\\his\\", "C:\\data\\his\\", "C:\\data\\his\\"},  // another drive
        {"C:\\data\\cfg", "C:\\other\\his\\", "C:\\other\\his\\",
         "C:\\other\\his\\"},  // another first folder
        {"\\\\srv\\share\\a", "\\\\srv\\share\\b\\c", "..\\b\\c", "\\\\srv\\share\\b\\c"},
        {"/data/cfg", "/data/his/2004", "../his/2004", "/data/his/2004"},
        {"/data/cfg/", "/data/his/", "../his", "/data/his"},
        {"/data/Cfg", "/data/cfg/x", "../cfg/x", "/data/cfg/x"},  // this system's paths keep case
        {"/data", "/Data/x", "/Data/x", "/Data/x"},
        {"/data/cfg", "C:\\data\\his", "C:\\data\\his", "C:\\data\\his"},  // different forms
        {"data/cfg", "data/his", "data/his", "data/his"},                  // not rooted
    };
    for (const Case& c : cases) {
        QString abs = c.abs;
        EXPECT_EQ(fp.RelPath(c.ref, abs), c.result) << c.ref << " / " << c.abs;
        EXPECT_EQ(abs, c.absAfter) << c.ref << " / " << c.abs;
    }
}

// Strtok given a null string continues from its last place. After RelPath the shared tokenizer
// must still give the second token, "q".
TEST(RelPath, LeavesTheSharedTokenizerAlone) {
    StrToKclass& shared = StrToKclassInstance();
    EXPECT_EQ(shared.Strtok("p,q", ","), "p");
    QString abs = "C:\\data\\his";
    fp.RelPath("C:\\data\\cfg", abs);
    EXPECT_EQ(shared.Strtok(QString(), ","), "q");
}

class TempFile : public ::testing::Test {
protected:
    QTemporaryDir dir_;
};

// Two calls in one folder, one spelled with a trailing slash, must give two different existing
// empty files. Each name must be "~LI", four hex digits and ".TMP", and lie in the folder as
// spelled.
TEST_F(TempFile, CreatesAnEmptyUniqueFileWithAnUpperCaseName) {
    const QString folder = dir_.filePath("MixedCase");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString first = fp.GetTempFileName(folder);
    const QString second = fp.GetTempFileName(folder + "/");
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists()) << name.toStdString();  // the name returned is the file created
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), folder);  // the folder keeps its case
        EXPECT_TRUE(QRegularExpression("^~LI[0-9A-F]{4}\\.TMP$").match(info.fileName()).hasMatch())
            << info.fileName().toStdString();
    }
}

TEST_F(TempFile, UsesTheTemporaryFolderWhenNoneIsGiven) {
    const QString name = fp.GetTempFileName();
    ASSERT_FALSE(name.isNull());
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // Removed here because it lies in the system temporary folder, outside the test's own.
    EXPECT_TRUE(QFile::remove(name));
}

TEST_F(TempFile, NullWhenTheFolderDoesNotExist) {
    // A folder that does not exist gives a null string.
    EXPECT_TRUE(fp.GetTempFileName(dir_.filePath("missing")).isNull());
}

}  // namespace
