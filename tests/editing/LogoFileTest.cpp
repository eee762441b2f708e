// The rules of the company logo: what may be taken, under which name, and the copy into the data
// directory.
#include <gtest/gtest.h>

#include <QDir>

#include "EditingFixture.h"
#include "LogoFile.h"
#include "RunTimeError.h"

namespace {

using Verdict = LogoFile::Verdict;

using LogoRules = EditingStores;

// The cases show the rule: program file names are refused whatever their case (TAVO2.DAT), as are
// dot names, the empty name, "..", and any name with a slash or backslash, while ordinary picture
// names pass, even one that begins with "tavo".
TEST(LogoFileNames, ProgramFilesAndNamesThatAreNoFileNames) {
    const std::pair<const char*, bool> cases[] = {
        {"logo.png", false},   {"Logo Company.JPG", false},
        {"tavo1.dat", true},   {"TAVO2.DAT", true},
        {"tavo.ini", true},    {"tavo-help.html", true},
        {"200803.his", true},  {"20080305.HIS", true},
        {".hidden.png", true}, {"", true},
        {"..", true},          {"a/b.png", true},
        {"..\\b.png", true},   {"tavo.png", false},
    };
    for (const auto& [name, refused] : cases) EXPECT_EQ(LogoFile::IsProgramFileName(name), refused) << name;
}

TEST_F(LogoRules, PicturesAreKnownByTheirFirstBytes) {
    const std::pair<QByteArray, bool> cases[] = {
        {PngBytes(), true},
        {JpegBytes(), true},
        {BmpBytes(), true},
        {QByteArray("BM"), false},  // too short to be a bitmap
        {QByteArray("GIF89a......"), false},
        {QByteArray("root:x:0:0:root:/root:/bin/bash\n"), false},
        {QByteArray(), false},
    };
    // The counter gives each case its own file; it is raised before the check, so failure messages
    // count from 1.
    int i = 0;
    for (const auto& [bytes, picture] : cases) {
        // Every file ends in .png, so only the leading bytes can decide the verdict.
        const QString path = Elsewhere(QString("file%1.png").arg(i++));
        WriteBytes(path, bytes);
        EXPECT_EQ(LogoFile::IsPicture(path), picture) << i;
    }
    // A path that does not exist is simply not a picture; no error is raised.
    EXPECT_FALSE(LogoFile::IsPicture(Elsewhere("missing.png")));
}

TEST_F(LogoRules, ChoosingAFile) {
    WriteBytes(Elsewhere("logo.png"), PngBytes());
    WriteBytes(Elsewhere("text.png"), "not a picture");
    WriteBytes(Elsewhere("tavo2.dat"), PngBytes());
    WriteBytes(Elsewhere("same.png"), PngBytes('s'));
    WriteBytes(DataFile("same.png"), PngBytes('s'));
    WriteBytes(Elsewhere("other.png"), PngBytes('o'));
    WriteBytes(DataFile("other.png"), PngBytes('x'));
    // A picture elsewhere whose name belongs to a program already in the data directory.
    WriteBytes(Elsewhere("tavo"), PngBytes());
    WriteBytes(DataFile("tavo"),
               "\x7f"
               "ELF program");
    WriteBytes(DataFile("inside.jpg"), JpegBytes());
    // A folder in the data directory takes the name folder.png, so a picture of that name must not
    // replace it.
    ASSERT_TRUE(QDir(DataDir()).mkdir("folder.png"));
    WriteBytes(Elsewhere("folder.png"), PngBytes());
    WriteBytes(Elsewhere("linked.png"), PngBytes('l'));
    WriteBytes(Elsewhere("target.png"), PngBytes('t'));
    // QFile::link(target, link) makes DataFile("linked.png") a link pointing outside the data
    // directory.
    ASSERT_TRUE(QFile::link(Elsewhere("target.png"), DataFile("linked.png")));
    WriteBytes(Elsewhere("dangling.png"), PngBytes('d'));
    // This link points at a file that was never written, so it dangles.
    ASSERT_TRUE(QFile::link(Elsewhere("nowhere.png"), DataFile("dangling.png")));

    struct Case {
        QString path;
        Verdict verdict;
        const char* name;
        bool copy;
        bool replacesOther;
    };
    // An empty path is accepted with no name and no copy; copy is set only when the data directory
    // lacks those exact bytes, and replacesOther only when a different file already holds the
    // name.
    const Case cases[] = {
        {"", Verdict::Accepted, "", false, false},
        {Elsewhere("logo.png"), Verdict::Accepted, "logo.png", true, false},
        {Elsewhere("text.png"), Verdict::NotAPicture, "", false, false},
        {Elsewhere("missing.png"), Verdict::NotFound, "", false, false},
        {elsewhere_.path(), Verdict::NotFound, "", false, false},  // a folder
        {Elsewhere("tavo2.dat"), Verdict::ProgramFile, "", false, false},
        {Elsewhere("same.png"), Verdict::Accepted, "same.png", false, false},     // the same bytes are there
        {Elsewhere("other.png"), Verdict::Accepted, "other.png", true, true},     // a different picture
        {Elsewhere("tavo"), Verdict::ProgramFile, "", false, false},              // a program of that name
        {Elsewhere("folder.png"), Verdict::ProgramFile, "", false, false},        // a folder of that name
        {Elsewhere("linked.png"), Verdict::ProgramFile, "", false, false},        // a link of that name
        {Elsewhere("dangling.png"), Verdict::ProgramFile, "", false, false},      // a link to nothing
        {DataFile("linked.png"), Verdict::Accepted, "linked.png", false, false},  // the link itself
        {DataFile("inside.jpg"), Verdict::Accepted, "inside.jpg", false, false},  // already there
        {"/etc/passwd", Verdict::NotAPicture, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // SCOPED_TRACE above tags every failed expectation of this case with its path.
        const LogoFile::Plan plan = LogoFile::Choose(c.path, DataDir());
        EXPECT_EQ(plan.verdict, c.verdict);
        EXPECT_EQ(plan.name, c.name);
        EXPECT_EQ(plan.copy, c.copy);
        EXPECT_EQ(plan.replacesOther, c.replacesOther);
    }
}

// Named takes a bare name of a file already in the data directory, so a full path or a climb out
// with ".." is not found and nothing is ever copied.
TEST_F(LogoRules, TypingANameForAFileOfTheDataDirectory) {
    WriteBytes(DataFile("inside.bmp"), BmpBytes());
    WriteBytes(DataFile("notes.png"), "text");
    const std::pair<QString, Verdict> cases[] = {
        {"", Verdict::Accepted},
        {"inside.bmp", Verdict::Accepted},
        {"absent.png", Verdict::NotFound},
        {"notes.png", Verdict::NotAPicture},
        {"tavo.ini", Verdict::ProgramFile},
        {"../../etc/passwd", Verdict::NotFound},
        {DataFile("inside.bmp"), Verdict::NotFound},  // a path is not a name
    };
    for (const auto& [name, verdict] : cases) {
        const LogoFile::Plan plan = LogoFile::Named(name, DataDir());
        EXPECT_EQ(plan.verdict, verdict) << name.toStdString();
        EXPECT_FALSE(plan.copy);
        // The name comes back only when accepted; every refusal leaves it empty.
        EXPECT_EQ(plan.name, verdict == Verdict::Accepted ? name : QString()) << name.toStdString();
    }
}

TEST_F(LogoRules, InstallCopiesWholeAndLeavesNoTemporaryFile) {
    WriteBytes(Elsewhere("other.png"), PngBytes('n'));
    WriteBytes(DataFile("other.png"), PngBytes('o'));
    const LogoFile::Plan plan = LogoFile::Choose(Elsewhere("other.png"), DataDir());
    ASSERT_TRUE(plan.replacesOther);
    // The plan is chosen first; Install copies the new bytes over the different picture the plan
    // found.
    LogoFile::Install(plan, DataDir());
    EXPECT_EQ(ReadBytes(DataFile("other.png")), PngBytes('n'));
    // QDir::Hidden is included so that a leftover temporary file with a dot name would also appear
    // here.
    const QStringList left = QDir(DataDir()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, (QStringList{"other.png", "tavo1.dat", "tavo2.dat"}));

    // A source gone before the copy: error 53, nothing written.
    ASSERT_TRUE(QFile::remove(Elsewhere("other.png")));
    try {
        LogoFile::Install(plan, DataDir());
        // Reached only when Install returns without throwing.
        FAIL() << "no error raised";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number(), ErrNo::FileNotFound);
    }
    // A failed install leaves the logo written by the first install intact.
    EXPECT_EQ(ReadBytes(DataFile("other.png")), PngBytes('n'));
}

}  // namespace
