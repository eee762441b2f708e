/*
 * Tests AtomicFileWriter on the real POSIX file system, in a fresh temporary folder for each test.
 * A writer is built for a target path and may be told which temporary to use. Open, Write and
 * Commit then run in that order, and Error reports the failure kind, errno and path. Each test
 * checks the target's contents and, through strays, that nothing is left beside it. Failures are
 * provoked by operating-system means: a file size limit for a full disk, fork and SIGKILL for a
 * crashed writer, and a FIFO and a device for targets that are not regular files. Several cases
 * run once with each kind of temporary.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>

#include "AtomicFileWriter.h"

namespace {

using Existing = AtomicFileWriter::Existing;
using Kind = AtomicFileWriter::Failure::Kind;
using Temporary = AtomicFileWriter::Temporary;

// Gives a marker text when the file cannot be opened, so a missing file is told apart from an
// empty one.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writePlain(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Masks with 07777 to keep only the permission bits and drop the file-type bits, so a result
// compares directly with 0640. Gives 0 when stat fails.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// umask can only be read by setting it, so the mask is set to 0 and put back at once. The returned
// value is the mask that was in force.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Stops at the first of Open and Write that fails. Returns whatever Error holds afterwards, which
// reports no failure when every step succeeded.
AtomicFileWriter::Failure writeWith(Temporary kind, const QString& path, const QByteArray& bytes,
                                    Existing existing = Existing::Replace) {
    AtomicFileWriter writer(path, existing);
    writer.SetTemporary(kind);
    if (writer.Open() && writer.Write(bytes))
        writer.Commit();
    return writer.Error();
}

const char* kindName(Temporary kind) {
    return kind == Temporary::Unnamed ? "unnamed temporary" : "named temporary";
}

class AtomicFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Everything in the folder except the given names (left-over temporary files).
    QStringList strays(const QStringList& expected) const {
        // Hidden entries are listed too, since a named temporary starts with a dot, as the
        // .site.cfg.tmp- names below show.
        QStringList names =
            QDir(dir_.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : expected) names.removeAll(e);
        return names;
    }
    // Whether this folder's file system gives nameless temporary files.
    bool unnamedAvailable() const {
        // The probe is left to its default temporary and asked after Open which one it got. It is
        // never committed, so it writes no probe file.
        AtomicFileWriter probe(path("probe"));
        const bool open = probe.Open();
        return open && probe.TemporaryInUse() == Temporary::Unnamed;
    }

    QTemporaryDir dir_;
};

// Each pass first rewrites site.cfg with old contents and mode 0640, so the second pass does not
// start from what the first one left.
TEST_F(AtomicFileWriterTest, ReplacesAFileAndKeepsItsPermissionsWithEitherTemporary) {
    for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
        SCOPED_TRACE(kindName(kind));
        writePlain(path("site.cfg"), "old contents");
        // 0640 differs from what a fresh file gets under a common umask of 022 (0644), so an equal
        // mode afterwards proves it was copied from the old file.
        ASSERT_EQ(::chmod(QFile::encodeName(path("site.cfg")).constData(), 0640), 0);

        const auto failure = writeWith(kind, path("site.cfg"), "new contents");
        EXPECT_FALSE(failure.Failed()) << failure.description.toStdString();
        EXPECT_EQ(readFile(path("site.cfg")), "new contents");
        EXPECT_EQ(modeOf(path("site.cfg")), 0640u);

        // A new file gets the permissions of any new file.
        ASSERT_FALSE(writeWith(kind, path("new.cfg"), "first").Failed());
        EXPECT_EQ(readFile(path("new.cfg")), "first");
        // With a umask of 022, for example, this expects 0666 & ~022 = 0644.
        EXPECT_EQ(modeOf(path("new.cfg")), 0666u & ~currentUmask());
        EXPECT_EQ(strays({"site.cfg", "new.cfg"}), QStringList());
        // Removed so that the next pass creates new.cfg again instead of replacing it.
        QFile::remove(path("new.cfg"));
    }
}

TEST_F(AtomicFileWriterTest, ALinkIsFollowedAndKept) {
    QDir(dir_.path()).mkdir("real");
    writePlain(path("real/site.cfg"), "old");
    ASSERT_TRUE(QFile::link("real/site.cfg", path("middle")));  // relative to the link's folder
    // The chain is link.cfg to middle to real/site.cfg, two links deep.
    ASSERT_TRUE(QFile::link(path("middle"), path("link.cfg")));
    // dangling.cfg points at a file that does not exist yet, to check that a write through it
    // creates that file and leaves the link in place.
    ASSERT_TRUE(QFile::link("real/made.cfg", path("dangling.cfg")));

    AtomicFileWriter writer(path("link.cfg"));
    ASSERT_TRUE(writer.Open());
    // After Open, TargetPath is the end of the whole chain, not the path given. The commit
    // replaces that file while both links stay links.
    EXPECT_EQ(writer.TargetPath(), path("real/site.cfg"));
    ASSERT_TRUE(writer.Write("through two links"));
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(readFile(path("real/site.cfg")), "through two links");
    EXPECT_TRUE(QFileInfo(path("link.cfg")).isSymLink());
    EXPECT_TRUE(QFileInfo(path("middle")).isSymLink());

    ASSERT_FALSE(AtomicFileWriter::WriteFile(path("dangling.cfg"), "made").Failed());
    EXPECT_TRUE(QFileInfo(path("dangling.cfg")).isSymLink());
    EXPECT_EQ(readFile(path("real/made.cfg")), "made");
    EXPECT_EQ(strays({"real", "middle", "link.cfg", "dangling.cfg"}), QStringList());
}

TEST_F(AtomicFileWriterTest, ATargetThatIsNotARegularFileIsRefusedUntouched) {
    QDir(dir_.path()).mkdir("folder.cfg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.cfg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe.cfg"), path("link-to-pipe.cfg")));
    struct Case {
        QString target;
        const char* description;
    };
    // A link to a pipe is refused as a pipe, so the check is made on what the link points to.
    // /dev/null must be refused without being touched.
    const Case cases[] = {
        {path("folder.cfg"), "is a folder"},
        {path("pipe.cfg"), "is a named pipe"},
        {path("link-to-pipe.cfg"), "is a named pipe"},
        {QStringLiteral("/dev/null"), "is a device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const auto failure = AtomicFileWriter::WriteFile(c.target, "data");
        EXPECT_EQ(failure.kind, Kind::NotRegularFile);
        EXPECT_EQ(failure.description, c.description);
    }
    EXPECT_TRUE(QFileInfo(path("folder.cfg")).isDir());
    // lstat rather than stat, so that the check sees pipe.cfg itself, which must still be a FIFO
    // after the refused writes.
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(path("pipe.cfg")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo("/dev/null").exists());
    EXPECT_EQ(strays({"folder.cfg", "pipe.cfg", "link-to-pipe.cfg"}), QStringList());
}

// The disk fills up in the middle of the write (a file size limit stands in for the full disk).
TEST_F(AtomicFileWriterTest, AFailingWriteLeavesTheOldFileIntact) {
    for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
        SCOPED_TRACE(kindName(kind));
        writePlain(path("site.cfg"), "the old file, whole");
        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the test process. With the
        // signal ignored, the write fails with EFBIG instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limited = saved;
        // 4096 bytes is less than the 10000 written, so the write fails partway, after part of the
        // data reached the temporary.
        limited.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const auto failure = writeWith(kind, path("site.cfg"), QByteArray(10000, 'n'));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        // The failure names the target path, not the temporary's, even though it was the temporary
        // that hit the limit.
        EXPECT_EQ(failure.kind, Kind::System);
        EXPECT_EQ(failure.error, EFBIG);
        EXPECT_EQ(failure.path, path("site.cfg"));
        EXPECT_EQ(readFile(path("site.cfg")), "the old file, whole");
        EXPECT_EQ(strays({"site.cfg"}), QStringList());
    }
}

TEST_F(AtomicFileWriterTest, AnAbandonedWriteLeavesNothing) {
    writePlain(path("site.cfg"), "old");
    for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
        SCOPED_TRACE(kindName(kind));
        {
            // This writer goes out of scope without a Commit, so its destructor has to discard the
            // temporary.
            AtomicFileWriter writer(path("site.cfg"));
            writer.SetTemporary(kind);
            ASSERT_TRUE(writer.Open());
            ASSERT_TRUE(writer.Write("never committed"));
        }
        EXPECT_EQ(readFile(path("site.cfg")), "old");
        EXPECT_EQ(strays({"site.cfg"}), QStringList());
    }
}

// A writer killed after writing half of its file, before it commits. Runs in a child process.
void killedWriter(const QString& target, Temporary kind) {
    // The kill happens in a child process so the test process survives it, and SIGKILL gives the
    // writer no chance to clean up. If Open or Write fails, the child exits with 1 instead, which
    // the status check below reports.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFileWriter writer(target);
        writer.SetTemporary(kind);
        if (writer.Open() && writer.Write("half of the new"))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not reach its write";
}

TEST_F(AtomicFileWriterTest, AKilledWriterLeavesNoTemporaryFileWhenTheFileSystemAllowsIt) {
    // Only a nameless temporary can vanish with its process, so this case is skipped where the
    // folder's file system cannot make one.
    if (!unnamedAvailable())
        GTEST_SKIP() << "this file system has no nameless temporary files";
    writePlain(path("site.cfg"), "old");
    killedWriter(path("site.cfg"), Temporary::Unnamed);
    EXPECT_EQ(readFile(path("site.cfg")), "old");
    EXPECT_EQ(strays({"site.cfg"}), QStringList());
}

TEST_F(AtomicFileWriterTest, AKilledWritersTemporaryFileIsRemovedByTheNextSave) {
    writePlain(path("site.cfg"), "old");
    // A named temporary outlives the kill as .site.cfg.tmp- plus a suffix, and the next WriteFile
    // to the same target removes it.
    killedWriter(path("site.cfg"), Temporary::Named);
    const QStringList left = strays({"site.cfg"});
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith(".site.cfg.tmp-"));
    EXPECT_EQ(readFile(path("site.cfg")), "old");

    // A name left by a kill between the link of a nameless file and its rename looks the same. Files
    // that only look alike, and other files' temporary files, are not ours to remove.
    writePlain(path(".site.cfg.tmp-abcdefghij01"), "linked, not renamed");
    // All of these are kept: a short suffix, an upper-case suffix, another target's prefix, and a
    // name without the leading dot. Only a name shaped like .site.cfg.tmp-abcdefghij01 is removed.
    const QStringList notOurs = {".site.cfg.tmp-short", ".site.cfg.tmp-ABCDEFGHIJ01",
                                 ".other.cfg.tmp-abcdefghij01", "site.cfg.tmp-abcdefghij01"};
    for (const QString& name : notOurs) writePlain(path(name), "keep");

    ASSERT_FALSE(AtomicFileWriter::WriteFile(path("site.cfg"), "new").Failed());
    EXPECT_EQ(readFile(path("site.cfg")), "new");
    EXPECT_EQ(strays(QStringList{"site.cfg"} + notOurs), QStringList());
}

TEST_F(AtomicFileWriterTest, ALivingWritersTemporaryFileIsLeftAlone) {
    writePlain(path("site.cfg"), "old");
    // slow holds an open named temporary with written but uncommitted data while another writer
    // saves. The quick save must not remove a temporary that is still in use.
    AtomicFileWriter slow(path("site.cfg"));
    slow.SetTemporary(Temporary::Named);
    ASSERT_TRUE(slow.Open());
    ASSERT_TRUE(slow.Write("slow writer"));

    ASSERT_FALSE(writeWith(Temporary::Named, path("site.cfg"), "quick writer").Failed());
    EXPECT_EQ(readFile(path("site.cfg")), "quick writer");
    EXPECT_EQ(strays({"site.cfg"}).size(), 1);  // the slow writer's

    // The later commit replaces the quick writer's file, so the last commit wins and its temporary
    // is gone afterwards.
    ASSERT_TRUE(slow.Commit()) << slow.Error().description.toStdString();
    EXPECT_EQ(readFile(path("site.cfg")), "slow writer");
    EXPECT_EQ(strays({"site.cfg"}), QStringList());
}

TEST_F(AtomicFileWriterTest, KeepingAnExistingFileNeverReplacesIt) {
    for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
        SCOPED_TRACE(kindName(kind));
        writePlain(path("user.dat"), "the user's own");
        // Existing::Keep turns an existing target into an EEXIST system failure and leaves its
        // contents alone. An absent target is created as usual.
        const auto refused = writeWith(kind, path("user.dat"), "seed", Existing::Keep);
        EXPECT_EQ(refused.kind, Kind::System);
        EXPECT_EQ(refused.error, EEXIST);
        EXPECT_EQ(readFile(path("user.dat")), "the user's own");

        ASSERT_FALSE(writeWith(kind, path("seeded.dat"), "seed", Existing::Keep).Failed());
        EXPECT_EQ(readFile(path("seeded.dat")), "seed");
        EXPECT_EQ(strays({"user.dat", "seeded.dat"}), QStringList());
        QFile::remove(path("seeded.dat"));
    }
}

// A file that appears between the check and the commit wins as well.
TEST_F(AtomicFileWriterTest, KeepingAFileThatAppearsMeanwhile) {
    for (const Temporary kind : {Temporary::Unnamed, Temporary::Named}) {
        SCOPED_TRACE(kindName(kind));
        AtomicFileWriter writer(path("late.dat"), Existing::Keep);
        writer.SetTemporary(kind);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write("seed"));
        // The file appears after Open and Write, so only Commit can notice it. The commit must
        // refuse rather than overwrite, and must still remove its temporary.
        writePlain(path("late.dat"), "appeared");
        EXPECT_FALSE(writer.Commit());
        EXPECT_EQ(writer.Error().error, EEXIST);
        EXPECT_EQ(readFile(path("late.dat")), "appeared");
        EXPECT_EQ(strays({"late.dat"}), QStringList());
        QFile::remove(path("late.dat"));
    }
}

TEST_F(AtomicFileWriterTest, AMissingFolderIsASystemFailure) {
    const auto failure = AtomicFileWriter::WriteFile(path("nodir/x.cfg"), "x");
    EXPECT_EQ(failure.kind, Kind::System);
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_EQ(failure.path, path("nodir/x.cfg"));
    // An empty path is reported as ENOENT too, like a missing folder.
    EXPECT_EQ(AtomicFileWriter::WriteFile(QString(), "x").error, ENOENT);
}

}  // namespace
