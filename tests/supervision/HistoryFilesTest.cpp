// History files: their names by period, the appending logger, the loader and the writer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "EventTableModel.h"
#include "EventTime.h"
#include "HistoryFile.h"
#include "HistoryLogger.h"
#include "QStringPrinter.h"
#include "RunTimeError.h"

namespace {

// This is the header as the list titles hold it.
const QString kHeader = "Date\tType\tModule\tVoie\t\u00c9v\u00e9nement\tTexte";
// This is the same header as the files hold it: one byte for each accented letter, as code page
// 1252 writes them, followed by a CRLF.
const QByteArray kHeaderBytes = "Date\tType\tModule\tVoie\t\xc9v\xe9nement\tTexte\r\n";

// Builds an event that carries only its time; a text that does not parse leaves time 0.
EventRecord at(const char* when) {
    EventRecord r;
    r.EventTime = EventTime::Parse(when).value_or(0);
    return r;
}

// A file that cannot be opened reads as "<missing>", so a test fails on the comparison of contents
// rather than on an empty file.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE in a void helper returns from the helper only, so a failed open skips the write
// while the test goes on with the failure recorded.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// QTemporaryDir makes a new folder for each test and deletes it, files included, when the fixture
// ends.
class HistoryFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(HistoryFiles, NamesByPeriodFromTheEventsOwnDate) {
    struct Case {
        const char* when;
        int period;
        const char* name;
    };
    // Period 0 names the file by day, 1 by month and 2 by year, each taken from the event's own
    // date. Time 0 is 30/12/1899, so it names 1899 files.
    const Case cases[] = {
        {"05/03/2008 14:30:15", 0, "20080305.his"},
        {"05/03/2008 14:30:15", 1, "200803.his"},
        {"05/03/2008 14:30:15", 2, "2008.his"},
        {"31/03/2008 23:59:59", 0, "20080331.his"},
        {"01/04/2008 00:00:00", 0, "20080401.his"},
        {"31/03/2008 23:59:59", 1, "200803.his"},
        {"01/04/2008 00:00:00", 1, "200804.his"},
        {"31/12/2008 23:59:59", 2, "2008.his"},
        {"01/01/2009 00:00:00", 2, "2009.his"},
        {"31/12/2008 23:59:59", 1, "200812.his"},
        {"01/01/2009 00:00:00", 1, "200901.his"},
        {"29/02/2008 00:00:00", 0, "20080229.his"},
        {"not a date", 1, "189912.his"},
        {"not a date", 0, "18991230.his"},
        {"not a date", 2, "1899.his"},
    };
    for (const Case& c : cases) {
        const HistoryLogger logger(dir.path(), c.period, kHeader);
        EXPECT_EQ(logger.CurrentFileName(at(c.when).EventTime), path(c.name)) << c.when << " " << c.period;
    }
    // Period 3 gives no name at all.
    EXPECT_EQ(HistoryLogger(dir.path(), 3, kHeader).CurrentFileName(0), "");
    // A trailing slash on the folder is not doubled in the path.
    EXPECT_EQ(HistoryLogger(dir.path() + "/", 1, kHeader).CurrentFileName(0), path("189912.his"));
}

TEST_F(HistoryFiles, APassAcrossAMonthWritesTwoFilesEachWithItsHeader) {
    // The lines wait until CloseLog writes them, each into the file named by its own event date.
    HistoryLogger logger(dir.path(), 1, kHeader);
    logger.WriteLineToLog(at("31/03/2008 23:59:59"), "line 1 \u00e9");
    logger.WriteLineToLog(at("01/04/2008 00:00:00"), "line 2");
    const HistoryLogger::PassOutcome outcome = logger.CloseLog();
    // written has one entry per line of the pass, here two true entries, and failure stays empty.
    EXPECT_TRUE(outcome.AllWritten());
    EXPECT_FALSE(outcome.failure);
    // The é of the line is written as its single code page 1252 byte.
    EXPECT_EQ(contents(path("200803.his")), kHeaderBytes + "line 1 \xe9\r\n");
    EXPECT_EQ(contents(path("200804.his")), kHeaderBytes + "line 2\r\n");
    EXPECT_EQ(logger.LastFileName(), path("200804.his"));
}

TEST_F(HistoryFiles, AppendingToAFileWritesNoSecondHeader) {
    // Each pass makes a new logger on the same month file. The header is written only when the
    // file is created, so the second pass adds lines alone.
    for (int pass = 1; pass <= 2; ++pass) {
        HistoryLogger logger(dir.path(), 1, kHeader);
        logger.WriteLineToLog(at("05/03/2008 14:30:15"), QString("pass %1").arg(pass));
        logger.WriteLineToLog(at("06/03/2008 14:30:15"), QString("pass %1 again").arg(pass));
        EXPECT_TRUE(logger.CloseLog().AllWritten());
    }
    EXPECT_EQ(contents(path("200803.his")),
              kHeaderBytes + "pass 1\r\npass 1 again\r\npass 2\r\npass 2 again\r\n");
}

TEST_F(HistoryFiles, ALastLineCutShortGetsItsLineEndBeforeNewLines) {
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    // Before appending, a last line without its end gets one: a bare end gets CRLF and a lone CR
    // gets LF. A file that already ends in LF, even without CR, is left as it is.
    const Case cases[] = {
        {kHeaderBytes + "cut", kHeaderBytes + "cut\r\nnew\r\n"},
        {kHeaderBytes + "cut\r", kHeaderBytes + "cut\r\nnew\r\n"},
        {kHeaderBytes + "whole\r\n", kHeaderBytes + "whole\r\nnew\r\n"},
        {kHeaderBytes + "unix\n", kHeaderBytes + "unix\nnew\r\n"},
    };
    for (const Case& c : cases) {
        put(path("200803.his"), c.before);
        HistoryLogger logger(dir.path(), 1, kHeader);
        logger.WriteLineToLog(at("05/03/2008 14:30:15"), "new");
        EXPECT_TRUE(logger.CloseLog().AllWritten());
        EXPECT_EQ(contents(path("200803.his")), c.after);
    }
}

TEST_F(HistoryFiles, LinesOfAFileThatCannotBeWrittenCountAsNotWritten) {
    // The folder is not created, so every file of the pass fails.
    const QString missing = path("no/such/folder");
    HistoryLogger logger(missing, 1, kHeader);
    logger.WriteLineToLog(at("05/03/2008 14:30:15"), "a");
    logger.WriteLineToLog(at("05/04/2008 14:30:15"), "b");
    const HistoryLogger::PassOutcome outcome = logger.CloseLog();
    EXPECT_EQ(outcome.written, (std::vector<bool>{false, false}));
    ASSERT_TRUE(outcome.failure);
    // failure reports the first file that failed, with PathNotFound for a missing folder.
    EXPECT_EQ(outcome.failure->number, ErrNo::PathNotFound);
    EXPECT_EQ(outcome.failure->path, missing + "/200803.his");

    // A folder in the file's place fails that file alone.
    ASSERT_TRUE(QDir(dir.path()).mkdir("200803.his"));
    HistoryLogger partly(dir.path(), 1, kHeader);
    partly.WriteLineToLog(at("05/03/2008 14:30:15"), "a");
    partly.WriteLineToLog(at("05/04/2008 14:30:15"), "b");
    const HistoryLogger::PassOutcome second = partly.CloseLog();
    // written follows the order the lines were given, so March's line is false and April's is
    // true.
    EXPECT_EQ(second.written, (std::vector<bool>{false, true}));
    ASSERT_TRUE(second.failure);
    EXPECT_EQ(second.failure->path, path("200803.his"));
    EXPECT_EQ(contents(path("200804.his")), kHeaderBytes + "b\r\n");
}

TEST_F(HistoryFiles, APassWithNoLineWritesNothing) {
    HistoryLogger logger(dir.path(), 1, kHeader);
    const HistoryLogger::PassOutcome outcome = logger.CloseLog();
    // A pass with no line opens no file and writes no header.
    EXPECT_TRUE(outcome.written.empty());
    EXPECT_FALSE(outcome.failure);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(HistoryFiles, TheLoaderTakesEachLineOnItsOwn) {
    // After the header line, each line splits into six fields as SplitEventLine does, and the sort
    // key is made from the first field.
    put(path("a.his"), kHeaderBytes +
                           "05/03/2008 14:30:15\tKT410\t03\t12\tAlarm\tHall - Door\r\n"
                           "06/03/2008 08:00:00\tKT410\t03\t\tFault\r\n"  // five fields: column 7 empty
                           "\r\n"                                         // empty lines are skipped
                           "\n"
                           "not a date\tKT610\r\n"                                 // no sort key
                           "07/03/2008 09:00:00\t\"quoted\"\tx\ty\tz\tw\textra\r"  // the last line's CR alone
    );
    EventTableModel list;
    // The loader empties the list first, so "old" is gone and only the four loaded lines remain.
    list.Append({EventRow::Columns{"k", "old"}});
    ASSERT_FALSE(LoadHistoryFile(path("a.his"), list));
    ASSERT_EQ(list.Count(), 4);
    using C = EventRow::Columns;
    EXPECT_EQ(list.Row(0).columns,
              (C{"003413889015", "05/03/2008 14:30:15", "KT410", "03", "12", "Alarm", "Hall - Door"}));
    EXPECT_EQ(list.Row(1).columns, (C{EventTime::SortKeyOfText("06/03/2008 08:00:00"), "06/03/2008 08:00:00",
                                      "KT410", "03", "", "Fault", ""}));
    // A first field that is not a date gives an empty sort key, and fields the line lacks are
    // empty.
    EXPECT_EQ(list.Row(2).columns, (C{"", "not a date", "KT610", "", "", "", ""}));
    EXPECT_EQ(list.Row(3).columns, (C{EventTime::SortKeyOfText("07/03/2008 09:00:00"), "07/03/2008 09:00:00",
                                      "quoted", "x", "y", "z", "w"}));
    // Loaded rows carry no key.
    EXPECT_TRUE(list.Row(0).key.isEmpty());
}

TEST_F(HistoryFiles, TheLoaderOfAnEmptyFileOrAHeaderAloneGivesNoLine) {
    // An empty file, the header alone and a header without a line end each give no line and no
    // failure.
    for (const QByteArray& bytes : {QByteArray(), kHeaderBytes, QByteArray("header without end")}) {
        put(path("b.his"), bytes);
        EventTableModel list;
        EXPECT_FALSE(LoadHistoryFile(path("b.his"), list));
        EXPECT_EQ(list.Count(), 0);
    }
}

TEST_F(HistoryFiles, TheLoaderRefusesWhatItCannotRead) {
    EventTableModel list;
    const std::optional<HistoryFailure> missing = LoadHistoryFile(path("missing.his"), list);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->number, ErrNo::FileNotFound);
    // Opening a folder as a history file is refused with PathFileAccess rather than FileNotFound.
    const std::optional<HistoryFailure> folder = LoadHistoryFile(dir.path(), list);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->number, ErrNo::PathFileAccess);
}

TEST_F(HistoryFiles, ASavedListLoadsBackIntoTheSameLines) {
    put(path("a.his"), kHeaderBytes +
                           "05/03/2008 14:30:15\tKT410\t03\t12\tAlarme\tCaf\xe9 - Porte\r\n"
                           "06/03/2008 08:00:00\tKT410\t03\t\tFault\r\n"
                           "\tKT610\t\t\tleading field empty\r\n"
                           "xx\t\t\t\t\t\r\n");
    EventTableModel list;
    list.setTitles(kHeader.split('\t'));
    ASSERT_FALSE(LoadHistoryFile(path("a.his"), list));
    // SaveHistoryFile writes the titles as the header and then columns 1 to 6 of each row. An
    // empty first field and the empty trailing scribe field are kept as tabs.
    ASSERT_FALSE(SaveHistoryFile(path("saved.his"), list));
    EXPECT_TRUE(contents(path("saved.his")).startsWith(kHeaderBytes));
    EXPECT_TRUE(contents(path("saved.his")).contains("\r\n\tKT610\t\t\tleading field empty\t\r\n"));

    EventTableModel again;
    ASSERT_FALSE(LoadHistoryFile(path("saved.his"), again));
    // Loading the saved file gives the same columns, sort keys included, since the loader makes
    // them again from the dates.
    ASSERT_EQ(again.Count(), list.Count());
    for (int row = 0; row < list.Count(); ++row)
        EXPECT_EQ(again.Row(row).columns, list.Row(row).columns) << row;

    // A sorted list is saved in the order it shows.
    list.SortBy(5, Qt::AscendingOrder);
    ASSERT_FALSE(SaveHistoryFile(path("sorted.his"), list));
    ASSERT_FALSE(LoadHistoryFile(path("sorted.his"), again));
    ASSERT_EQ(again.Count(), 4);
    EXPECT_EQ(again.Row(0).columns[1], "xx");
    EXPECT_EQ(again.Row(1).columns[5], "Alarme");
    EXPECT_EQ(again.Row(2).columns[5], "Fault");
}

TEST_F(HistoryFiles, AFileInUtf8IsReadAsUtf8) {
    struct Case {
        const char* what;
        QByteArray line;
        QString event;
    };
    // Bytes that form valid UTF-8 are read as UTF-8, and any others are read as code page 1252. In
    // the last case, a valid UTF-8 pair next to a byte that breaks UTF-8 is therefore read as two
    // code page 1252 characters.
    const Case cases[] = {
        {"code page 1252 accents",
         "x\tKT410\t\t\tD\xe9"
         "faut \x80\r\n",
         QString::fromUtf8("Défaut €")},
        {"UTF-8 accents",
         "x\tKT410\t\t\tD\xc3\xa9"
         "faut \xe2\x82\xac\r\n",
         QString::fromUtf8("Défaut €")},
        {"UTF-8 with bytes code page 1252 has no character for",
         "x\tKT410\t\t\t\xc5\x81\xc3\x93"
         "D\xc5\xb9\r\n",
         QString::fromUtf8("ŁÓDŹ")},
        {"ASCII", "x\tKT410\t\t\tFault\r\n", "Fault"},
        {"code page 1252 whose accents make no UTF-8", "x\tKT410\t\t\t\xc3\xa9t\xe9\r\n",
         QString::fromUtf8("Ã©té")},
    };
    for (const Case& c : cases) {
        put(path("c.his"), "header\r\n" + c.line);
        EventTableModel list;
        ASSERT_FALSE(LoadHistoryFile(path("c.his"), list)) << c.what;
        ASSERT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(list.Row(0).columns[5], c.event) << c.what;
    }
}

TEST_F(HistoryFiles, AListWithCharactersCodePage1252LacksIsSavedInUtf8) {
    EventTableModel list;
    list.setTitles(kHeader.split('\t'));
    // Every character here fits code page 1252, so the file is written in it and é takes one byte.
    list.Append(
        {EventRow::Columns{"", "05/03/2008 14:30:15", "KT410", "01", "02", QString::fromUtf8("Café"), ""}});
    ASSERT_FALSE(SaveHistoryFile(path("cp.his"), list));
    EXPECT_EQ(contents(path("cp.his")), kHeaderBytes + "05/03/2008 14:30:15\tKT410\t01\t02\tCaf\xe9\t\r\n");

    list.Append(
        {EventRow::Columns{"", "06/03/2008 08:00:00", "KT410", "01", "03", QString::fromUtf8("Łódź"), ""}});
    // Ł and ź do not fit code page 1252, so the whole file, header included, is written in UTF-8
    // with no byte order mark. It loads back unchanged.
    ASSERT_FALSE(SaveHistoryFile(path("utf8.his"), list));
    EXPECT_TRUE(contents(path("utf8.his")).startsWith(kHeader.toUtf8() + "\r\n"));
    EventTableModel again;
    ASSERT_FALSE(LoadHistoryFile(path("utf8.his"), again));
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.Row(0).columns[5], QString::fromUtf8("Café"));
    EXPECT_EQ(again.Row(1).columns[5], QString::fromUtf8("Łódź"));
}

TEST_F(HistoryFiles, ASaveThatFailsLeavesTheOldFile) {
    put(path("kept.his"), "old");
    EventTableModel list;
    // The folder does not exist, so the save fails with PathNotFound, and kept.his in the test
    // folder keeps its bytes.
    const std::optional<HistoryFailure> failure = SaveHistoryFile(path("no/folder/x.his"), list);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, ErrNo::PathNotFound);
    EXPECT_EQ(contents(path("kept.his")), "old");
}

}  // namespace
