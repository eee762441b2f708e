/*
 * Checks how VigilMemClass writes its configuration image to disk and reads it back, each test
 * working in a fresh temporary folder. A test builds an image, often editedImage, calls SaveToFile
 * or ReadFromFile, then compares the file's bytes with FileBytes and checks the Modified flag,
 * Filename and the reports caught by ReportRecorder. Each failure case checks the returned number
 * and a single report carrying that number and the method's name. It also checks that the image,
 * its flag and its name stay as they were. strayFiles confirms that a save, whether it succeeds or
 * fails, leaves no extra file in the folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "ReportRecorder.h"
#include "VigilMemClass.h"
#include "VigilMemLayout.h"

namespace {

namespace L = VigilMemLayout;

// Gives an empty array when the file can't be opened, so a missing file fails the comparison
// instead of stopping the test here.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// An ASSERT inside a void helper returns only from this helper; the calling test goes on, and a
// failed write shows up later as a byte mismatch.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Copies the vector's bytes unchanged so that FileBytes can be compared directly with file
// contents.
QByteArray asBytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

// An image with something in every kind of field, flagged as edited.
VigilMemClass editedImage() {
    VigilMemClass img;
    img.setValidationAlerion(true);
    img.setVitesseModbusE(19200);
    img.setImpCodeChgt("\x1b\x45");
    img.setTexteStandard(4, "Pompe");
    // Module 3, channel 5 gets a print flag, a special-text index of 12 matching the text set
    // below, and mirror entry 0. The reading test pokes bytes inside exactly these records.
    img.setScribPrint(3, 5, true);
    img.setScribSpeText(3, 5, 12);
    img.setScribTexte(12, "Niveau haut cuve 2");
    img.setModuleType(3, 6);
    img.setVoieConfig(3, 5, 5);
    img.setMiroirModule(3, 5, 0, 7);
    img.setMiroirVoie(3, 5, 0, 2);
    img.setMiroirType(3, 5, 0, 1);
    return img;
}

// Each test gets its own QTemporaryDir, which is removed with its contents when the fixture is
// destroyed. Tests read the reports list of the recorder.
class VigilMemFile : public ::testing::Test {
protected:
    // Stops the test when the folder couldn't be created, since every path the tests use lives in
    // it.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // Names in the folder other than the given ones (left-over temporary files).
    QStringList strayFiles(const QStringList& expected) const {
        // Hidden and System are included so that dot-files and special files left beside a saved
        // file are counted too.
        QStringList names = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        // The list left over is empty when the folder holds only expected names, or fewer.
        for (const QString& e : expected) names.removeAll(e);
        return names;
    }
    void expectOneReport(const char* where, long number) const {
        // ASSERT stops here on any other count, so index 0 below is never read out of range.
        ASSERT_EQ(recorder_.reports.size(), 1u);
        EXPECT_EQ(recorder_.reports[0].where, where);
        EXPECT_EQ(recorder_.reports[0].number, number);
    }

    QTemporaryDir dir_;
    ReportRecorder recorder_;
};

// A default image saved at once is 89181 bytes, all zero except offsets 6, 8 and 10 (0x0E) and 11
// (0xFF). The whole array is compared, so any change in size or content fails.
TEST_F(VigilMemFile, NewImageSavedAtOnceGivesTheDefaultBytes) {
    VigilMemClass img;
    ASSERT_EQ(img.SaveToFile(path("new.cfg")), 0);
    const QByteArray bytes = fileBytes(path("new.cfg"));
    ASSERT_EQ(bytes.size(), 89181);
    QByteArray expected(89181, '\0');
    expected[6] = 0x0E;
    expected[8] = 0x0E;
    expected[10] = 0x0E;
    expected[11] = static_cast<char>(0xFF);
    EXPECT_EQ(bytes, expected);
    // A successful save also takes the path as the image's file name.
    EXPECT_EQ(img.Filename(), path("new.cfg"));
    EXPECT_TRUE(recorder_.reports.empty());
}

TEST_F(VigilMemFile, SavingTwiceGivesTheSameBytesAndClearsModified) {
    VigilMemClass img = editedImage();
    ASSERT_EQ(img.SaveToFile(path("a.cfg")), 0);
    EXPECT_FALSE(img.Modified());
    const QByteArray first = fileBytes(path("a.cfg"));
    // The flag is set again by hand so that the second save is shown to clear it itself.
    img.setModified(true);
    ASSERT_EQ(img.SaveToFile(), 0);  // to the current file name
    EXPECT_EQ(fileBytes(path("a.cfg")), first);
    EXPECT_EQ(first, asBytes(img.FileBytes()));
    EXPECT_FALSE(img.Modified());
    EXPECT_TRUE(strayFiles({"a.cfg"}).isEmpty());
}

TEST_F(VigilMemFile, ReadingSetsTheNameClearsTheFlagAndTakesEveryByte) {
    QByteArray bytes = asBytes(editedImage().FileBytes());
    bytes[L::Reserved] = 0x12;                                  // dropped on reading
    bytes[L::ScribRecordAt(3, 5) + 1] = 0x5A;                   // no property, kept
    bytes[L::MirrorAt(3, 5, 0) + 1] = static_cast<char>(0xA2);  // unused bit 7 kept
    writeFile(path("b.cfg"), bytes);

    // The image first holds other text and another name, so the test shows that a read replaces
    // both instead of merging.
    VigilMemClass img;
    img.setTexteStandard(0, "edited");
    img.setFilename(path("other.cfg"));
    ASSERT_EQ(img.ReadFromFile(path("b.cfg")), 0);
    EXPECT_EQ(img.Filename(), path("b.cfg"));
    EXPECT_FALSE(img.Modified());
    // The expected file is the one written, except that Reserved comes back as zero after reading.
    bytes[L::Reserved] = 0;
    EXPECT_EQ(asBytes(img.FileBytes()), bytes);
    // Text 0 was set before the read and is empty in the file, so the read overwrote it.
    EXPECT_EQ(img.TexteStandard(0), "");
    EXPECT_EQ(img.ScribTexte(12), "Niveau haut cuve 2");
    EXPECT_EQ(img.MiroirVoie(3, 5, 0), 2);
    EXPECT_EQ(img.MiroirType(3, 5, 0), 1);

    // An empty name reads the current file again.
    img.setModified(true);
    ASSERT_EQ(img.ReadFromFile(), 0);
    EXPECT_FALSE(img.Modified());
}

// With no name given and no current name, both calls return 75 and each raises its own report. The
// image stays Modified and nothing is created.
TEST_F(VigilMemFile, NoNameAtAllIsError75AndTouchesNothing) {
    VigilMemClass img = editedImage();
    EXPECT_EQ(img.SaveToFile(), 75);
    expectOneReport("VigilMemClass.SaveToFile", 75);
    EXPECT_EQ(img.ReadFromFile(""), 75);
    ASSERT_EQ(recorder_.reports.size(), 2u);
    EXPECT_EQ(recorder_.reports[1].where, "VigilMemClass.ReadFromFile");
    EXPECT_TRUE(img.Modified());
    EXPECT_TRUE(strayFiles({}).isEmpty());
}

// A file that is not a whole configuration file is refused and the image keeps all it had.
TEST_F(VigilMemFile, BadFilesAreRefusedAndTheImageIsKept) {
    // The long file is one byte over the 89181-byte size of a save; it is refused like the short
    // and empty ones.
    writeFile(path("short.cfg"), QByteArray(100, 'x'));
    writeFile(path("long.cfg"), QByteArray(89182, '\0'));
    writeFile(path("empty.cfg"), QByteArray());
    QDir(dir_.path()).mkdir("folder.cfg");
    // Not regular files: refused at once, never waited on (a FIFO without a writer would block a read).
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.cfg")).constData(), 0600), 0);
    struct Case {
        QString name;
        long number;
    };
    // Missing file gives 53; a parent that is missing or is a plain file gives 76; a folder, a
    // FIFO or a device gives 75.
    const Case cases[] = {
        {path("short.cfg"), 321},  {path("long.cfg"), 321},   {path("empty.cfg"), 321},
        {path("missing.cfg"), 53}, {path("nodir/x.cfg"), 76}, {path("short.cfg/x.cfg"), 76},
        {path("folder.cfg"), 75},  {path("fifo.cfg"), 75},    {"/dev/null", 75},
    };
    for (const Case& c : cases) {
        ReportRecorder recorder;
        VigilMemClass img = editedImage();
        img.setFilename(path("keep.cfg"));
        // Snapshot taken after the name is set; a refused read must leave the bytes, the flag and
        // keep.cfg as they were.
        const std::vector<uint8_t> before = img.FileBytes();
        EXPECT_EQ(img.ReadFromFile(c.name), c.number) << c.name.toStdString();
        ASSERT_EQ(recorder.reports.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(recorder.reports[0].where, "VigilMemClass.ReadFromFile");
        EXPECT_EQ(recorder.reports[0].number, c.number);
        EXPECT_EQ(img.FileBytes(), before) << c.name.toStdString();
        EXPECT_TRUE(img.Modified());
        EXPECT_EQ(img.Filename(), path("keep.cfg"));
    }
}

// The speed fields hold positions in a table: 19, -1 and the printer word's 0x20 all fall outside
// it. The file is still accepted, each getter reads 0 and three reports follow, the first numbered
// 9.
TEST_F(VigilMemFile, SpeedPositionsOutsideTheTableAreReportedAndReadAsZero) {
    QByteArray bytes = asBytes(VigilMemClass().FileBytes());
    bytes[L::SpeedIndexE] = 19;
    bytes[L::SpeedIndexM] = static_cast<char>(0xFF);
    bytes[L::SpeedIndexM + 1] = static_cast<char>(0xFF);  // -1
    bytes[L::PrinterWord] = 0x20;
    writeFile(path("speeds.cfg"), bytes);
    VigilMemClass img;
    ASSERT_EQ(img.ReadFromFile(path("speeds.cfg")), 0);
    EXPECT_EQ(img.VitesseModbusE(), 0);
    EXPECT_EQ(img.VitesseModbusM(), 0);
    EXPECT_EQ(img.VitesseImp(), 0);
    ASSERT_EQ(recorder_.reports.size(), 3u);
    EXPECT_EQ(recorder_.reports[0].where, "VigilMemClass.VitesseModbusE");
    EXPECT_EQ(recorder_.reports[0].number, 9);
    EXPECT_EQ(recorder_.reports[2].where, "VigilMemClass.VitesseImp");
}

// A missing parent or a plain file used as a parent gives 76, and an existing folder gives 75.
// Each failure leaves Modified set and the old name.
TEST_F(VigilMemFile, SaveErrorsLeaveTheImageAsItWas) {
    QDir(dir_.path()).mkdir("folder.cfg");
    writeFile(path("plain"), "x");
    struct Case {
        QString name;
        long number;
    };
    const Case cases[] = {{path("nodir/x.cfg"), 76}, {path("plain/x.cfg"), 76}, {path("folder.cfg"), 75}};
    for (const Case& c : cases) {
        ReportRecorder recorder;
        VigilMemClass img = editedImage();
        img.setFilename(path("keep.cfg"));
        EXPECT_EQ(img.SaveToFile(c.name), c.number) << c.name.toStdString();
        ASSERT_EQ(recorder.reports.size(), 1u);
        EXPECT_EQ(recorder.reports[0].where, "VigilMemClass.SaveToFile");
        EXPECT_TRUE(img.Modified());
        EXPECT_EQ(img.Filename(), path("keep.cfg"));
    }
    // Only the file the test wrote is left, so no failed save left anything behind.
    EXPECT_TRUE(strayFiles({"plain"}).isEmpty());
}

// A folder the program may not write in: a read-only one for a normal user; for root, who may write
// anywhere, the sysfs root, where nobody may create files.
QString unwritableFolder(const QString& own) {
    // The results of mkpath and chmod are not checked; the test below skips when the returned path
    // is not a folder.
    if (::geteuid() != 0) {
        QDir().mkpath(own);
        ::chmod(QFile::encodeName(own).constData(), 0555);
        return own;
    }
    return QStringLiteral("/sys");
}

// The save fails before the image takes the name, so Filename stays empty and no x.cfg appears.
TEST_F(VigilMemFile, AFolderWithoutWriteAccessIsError70) {
    const QString folder = unwritableFolder(path("ro"));
    if (!QFileInfo(folder).isDir())
        GTEST_SKIP() << "no folder without write access on this machine";
    VigilMemClass img = editedImage();
    EXPECT_EQ(img.SaveToFile(folder + "/x.cfg"), 70);
    expectOneReport("VigilMemClass.SaveToFile", 70);
    EXPECT_TRUE(img.Modified());
    EXPECT_TRUE(img.Filename().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + "/x.cfg"));
    ::chmod(QFile::encodeName(path("ro")).constData(), 0755);
}

// The disk fills up in the middle of the save (a file size limit stands in for the full disk): the
// old file is still whole and no temporary file is left behind.
TEST_F(VigilMemFile, ASaveThatFailsHalfWayLeavesTheOldFileIntact) {
    VigilMemClass old = editedImage();
    ASSERT_EQ(old.SaveToFile(path("site.cfg")), 0);
    const QByteArray before = fileBytes(path("site.cfg"));

    VigilMemClass img;
    img.setTexteStandard(0, "new");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default; ignoring it turns
    // the overrun into a failed write.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // 4096 bytes is far below the 89181-byte file, so the write fails part way.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The limit and the handler are restored before any check, since the ASSERT in expectOneReport
    // could return early.
    const long result = img.SaveToFile(path("site.cfg"));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, 61);
    expectOneReport("VigilMemClass.SaveToFile", 61);
    EXPECT_EQ(fileBytes(path("site.cfg")), before);
    EXPECT_TRUE(img.Modified());
    // The failed save does not take the new name, and the image had none before.
    EXPECT_TRUE(img.Filename().isEmpty());
    EXPECT_TRUE(strayFiles({"site.cfg"}).isEmpty());
}

// Saving through a symlink writes its target: the link stays a link, and the target gets the new
// bytes and keeps mode 0640.
TEST_F(VigilMemFile, ASaveKeepsThePermissionsAndFollowsALink) {
    ASSERT_EQ(VigilMemClass().SaveToFile(path("real.cfg")), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path("real.cfg")).constData(), 0640), 0);
    ASSERT_TRUE(QFile::link(path("real.cfg"), path("link.cfg")));

    VigilMemClass img = editedImage();
    ASSERT_EQ(img.SaveToFile(path("link.cfg")), 0);
    EXPECT_TRUE(QFileInfo(path("link.cfg")).isSymLink());
    EXPECT_EQ(fileBytes(path("real.cfg")), asBytes(img.FileBytes()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path("real.cfg")).constData(), &st), 0);
    // Only the permission bits are compared; st_mode also carries the file type.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

}  // namespace
