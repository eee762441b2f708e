/*
 * Tests the log-file object: opening in each mode, writing comments that reach the disk at once,
 * reopening the last path, closing on destruction, rewinding, and raising or silencing errors. A
 * fixture gives each test its own temporary folder. Two helpers seed a file and read one back, so
 * every expectation compares the exact bytes on disk. Most tests run a table of cases, with
 * SCOPED_TRACE naming the row that failed.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "LogFileClass.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"

namespace {

// Returns "<missing>" rather than an empty array, so an absent file can never pass for one that
// was emptied, as after Rewind.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncates, so each run starts from exactly the seed. The ASSERT_TRUE here only leaves this
// helper, not the calling test, because gtest's fatal assertions return from the current function.
void WriteText(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class LogFileClassTest : public ::testing::Test {
protected:
    // Without a valid folder every Path would point nowhere, so the test stops here.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path(const QString& name = "run.log") const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

TEST_F(LogFileClassTest, EachModeWritesWhatItShould) {
    struct Case {
        const char* what;
        LogModeConstants mode;
        bool opened;
        LogModeConstants modeAfter;
        QByteArray file;  // after two comments on a file that held "earlier\n"
    };
    // New mode truncates the seed and append keeps it. Debug and none open no file, so the seed
    // stays and LogPath is empty.
    const Case cases[] = {
        {"new", eLogModeFileNew, true, eLogModeFileNew, "first\nsecond line\n"},
        {"append", eLogModeFileAppend, true, eLogModeFileAppend, "earlier\nfirst\nsecond line\n"},
        {"debug", eLogModeDebug, false, eLogModeDebug, "earlier\n"},
        {"none", eLogModeNone, false, eLogModeNone, "earlier\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reseeded on each pass because the new and append rows change the file.
        WriteText(Path(), "earlier\n");
        LogFileClass log;
        log.OpenFile(Path(), c.mode);
        EXPECT_EQ(log.Opened(), c.opened);
        EXPECT_EQ(log.Mode(), c.modeAfter);
        EXPECT_EQ(log.LogPath(), c.opened ? Path() : QString());
        log.Comment("first");
        log.Comment("second line");
        // The file is read while the log is still open, so each Comment must already have flushed
        // its line.
        EXPECT_EQ(ReadAll(Path()), c.file);  // each comment is in the file at once
        log.CloseFile();
        EXPECT_FALSE(log.Opened());
        // Whatever mode was opened, closing leaves the mode at none.
        EXPECT_EQ(log.Mode(), eLogModeNone);
    }
}

TEST_F(LogFileClassTest, ANewFileIsCreatedAndTheLastPathIsUsedAgain) {
    LogFileClass log;
    // Appending to a file that does not exist yet creates it.
    log.OpenFile(Path("made.log"), eLogModeFileAppend);
    log.Comment(QString::fromUtf8("créé"));
    log.Comment();
    log.OpenFile();  // the path opened last, emptied (a new file)
    EXPECT_EQ(log.LogPath(), Path("made.log"));
    EXPECT_EQ(ReadAll(Path("made.log")), "");
    log.Comment("again");
    // An empty path reuses the last one here too, in append mode, so the file ends as
    // "again\nmore\n".
    log.OpenFile(QString(), eLogModeFileAppend);
    log.Comment("more");
    EXPECT_EQ(ReadAll(Path("made.log")), "again\nmore\n");
}

TEST_F(LogFileClassTest, AnObjectClosesItsFileWhenDestroyed) {
    {
        LogFileClass log;
        log.OpenFile(Path(), eLogModeFileNew);
        log.Comment("kept");
    }
    // Appending from a second object sees "kept", so the destroyed object had written its line and
    // released the file.
    LogFileClass other;
    other.OpenFile(Path(), eLogModeFileAppend);
    other.Comment("added");
    EXPECT_EQ(ReadAll(Path()), "kept\nadded\n");
}

TEST_F(LogFileClassTest, RewindEmptiesTheFileThisObjectOpened) {
    // In append mode the seed "earlier" is also erased. The later "after\n" lands at offset zero,
    // so Rewind resets the write position as well as the size.
    for (const LogModeConstants mode : {eLogModeFileNew, eLogModeFileAppend}) {
        SCOPED_TRACE(int(mode));
        WriteText(Path(), "earlier\n");
        LogFileClass log;
        log.OpenFile(Path(), mode);
        log.Comment("before the rewind");
        log.Rewind();
        EXPECT_EQ(ReadAll(Path()), "");
        EXPECT_TRUE(log.Opened());
        EXPECT_EQ(log.Mode(), mode);
        log.Comment("after");
        EXPECT_EQ(ReadAll(Path()), "after\n");
    }
}

// The name now leads to another file (the log was moved away and a new file took its name): Rewind
// empties only the moved file, the one this object has open.
TEST_F(LogFileClassTest, RewindLeavesAnotherFileOfTheSameNameAlone) {
    LogFileClass log;
    log.OpenFile(Path(), eLogModeFileNew);
    log.Comment("ours");
    // The rename happens while the log is open. On POSIX the open handle follows the renamed file,
    // which is why "moved.log" is the one emptied.
    ASSERT_TRUE(QFile::rename(Path(), Path("moved.log")));
    WriteText(Path(), "someone else's\n");
    log.Rewind();
    EXPECT_EQ(ReadAll(Path()), "someone else's\n");
    EXPECT_EQ(ReadAll(Path("moved.log")), "");

    LogFileClass closed;
    closed.OpenFile(Path("other.log"), eLogModeFileNew);
    closed.Comment("x");
    closed.CloseFile();
    closed.Rewind();  // nothing open: nothing happens
    EXPECT_EQ(ReadAll(Path("other.log")), "x\n");
}

// Each path must fail to open with the number listed. A missing parent folder gives one number; a
// folder or an empty path gives the other.
TEST_F(LogFileClassTest, FailuresAreRaisedUnlessAskedNotTo) {
    struct Case {
        QString path;
        long number;
    };
    const Case cases[] = {
        {Path("no/such/folder/run.log"), 76},
        {dir_.path(), 75},  // a folder
        {QString(""), 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        LogFileClass log;
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { log.OpenFile(c.path, eLogModeFileNew); }), c.number);
        EXPECT_FALSE(log.Opened());
        EXPECT_EQ(log.Mode(), eLogModeNone);

        LogFileClass quiet;
        // With raising switched off the failed open is silent but leaves the object unopened, and
        // Comment then raises nothing either.
        quiet.SetNoRaiseError(true);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { quiet.OpenFile(c.path, eLogModeFileNew); }), 0);
        EXPECT_FALSE(quiet.Opened());
        EXPECT_EQ(quiet.Mode(), eLogModeNone);
        EXPECT_EQ(RaisedNumber<RunTimeError>([&] { quiet.Comment("nowhere"); }), 0);
    }
    // A failed open must not create the missing parent folders.
    EXPECT_FALSE(QFileInfo::exists(Path("no")));
}

// On Linux, /dev/full opens fine but every write fails with no space left, so the error can only
// surface from Comment.
TEST_F(LogFileClassTest, AFullDiskIsRaisedFromComment) {
    if (!QFileInfo::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    LogFileClass log;
    log.OpenFile("/dev/full", eLogModeFileAppend);
    ASSERT_TRUE(log.Opened());
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { log.Comment("lost"); }), 61);
    log.SetNoRaiseError(true);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { log.Comment("lost quietly"); }), 0);
}

}  // namespace
