/*
 * Exercises the Database wrapper over encoded database files: opening with a key, reading table
 * definitions, seeking rows through a TableCursor, editing a row and fetching one row with
 * SelectRow. Each test works on fresh copies of the fixture files, and a failure is checked by the
 * number carried in the RunTimeError it raises, read through RaisedNumber. A cursor is used in a
 * fixed order: OpenTable, SetIndex, Seek, then Value, or Edit, SetField and Update, and finally
 * Close.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Database.h"
#include "DbError.h"
#include "QStringPrinter.h"
#include "RaisedNumber.h"
#include "RunTimeError.h"

namespace {

// Gives each test its own copies of both fixture databases in a fresh temporary directory, so a
// write in one test reaches neither the fixture files nor the next test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        texts_ = dir_.filePath("texts.dat");
        settings_ = dir_.filePath("settings.dat");
        ASSERT_TRUE(QFile::copy(FIXTURE_TEXT_DB, texts_));
        ASSERT_TRUE(QFile::copy(FIXTURE_SETTINGS_DB, settings_));
        // Makes the settings copy writable by its owner whatever permissions the fixture file
        // carries, since UpdateRewritesTheRowForEveryReader writes to it.
        QFile::setPermissions(settings_, QFile::ReadOwner | QFile::WriteOwner);
    }
    Database OpenTexts() { return Database::Open(texts_, TAVO_TEXT_DB_KEY); }
    Database OpenSettings() { return Database::Open(settings_, TAVO_SETTINGS_DB_KEY); }

    QTemporaryDir dir_;
    QString texts_;
    QString settings_;
};

// Each way of failing to open raises RunTimeError with its own number; the last check expects 0
// from the open that succeeds.
TEST_F(DatabaseTest, OpeningFailuresCarryTheirNumbers) {
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { Database::Open(texts_, "wrong key"); }),
              DbErr::NotValidPassword);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { Database::Open(texts_, TAVO_SETTINGS_DB_KEY); }),
              DbErr::NotValidPassword);
    EXPECT_EQ(
        RaisedNumber<RunTimeError>([&] { Database::Open(dir_.filePath("absent.dat"), TAVO_TEXT_DB_KEY); }),
        DbErr::FileNotFound);
    // A path that exists but is a directory gives CannotOpen, kept apart from FileNotFound for a
    // path that does not exist.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { Database::Open(dir_.path(), TAVO_TEXT_DB_KEY); }),
              DbErr::CannotOpen);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { OpenTexts(); }), 0);
}

// A plain SQLite file begins with the header "SQLite format 3"; its absence shows the file is
// stored encoded, and an empty key is refused like a wrong one.
TEST_F(DatabaseTest, FileIsNotAPlainSqliteFile) {
    QFile file(texts_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { Database::Open(texts_, QByteArray()); }),
              DbErr::NotValidPassword);
}

TEST_F(DatabaseTest, TableDefinitionListsColumnsInOrder) {
    const Database db = OpenTexts();
    EXPECT_EQ(db.TableFields("T_Labels"),
              QStringList({"Tag", "Free1", "Free2", "Standard", "English", "Français", "Deutsch"}));
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { db.TableFields("T_Nothing"); }), DbErr::TableNotFound);
    // A name holding a quote and an SQL comment marker is looked up as one whole name, so it is
    // simply not found.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { db.OpenTable("T_Labels\" --"); }), DbErr::TableNotFound);
}

TEST_F(DatabaseTest, SeekFindsRowsByNumericAndTextKeys) {
    const Database db = OpenTexts();
    TableCursor labels = db.OpenTable("T_Labels");
    labels.SetIndex("Tag");
    labels.Seek("=", 100);
    ASSERT_FALSE(labels.NoMatch());
    EXPECT_EQ(labels.Value("English"), "Hundred");
    EXPECT_EQ(labels.Value("français"), "Cent");  // names compare without regard to case
    // Positions count from 0 across the seven columns: 3 is Standard, and 0 is Tag, read back as
    // the text "100".
    EXPECT_EQ(labels.Value(3), "Default hundred");
    EXPECT_EQ(labels.Value(0), "100");
    EXPECT_EQ(labels.FieldName(5), "Français");

    labels.Seek("=", 101);
    ASSERT_FALSE(labels.NoMatch());
    EXPECT_EQ(labels.Value("English"), std::nullopt);  // a null cell

    labels.Seek("=", 102);
    EXPECT_EQ(labels.Value(3), "Line one\nline two");
    EXPECT_EQ(labels.Value(4), "First\tsecond");
    EXPECT_EQ(labels.Value(5), "Tab\\slash");

    labels.Seek("=", 1001);
    EXPECT_TRUE(labels.NoMatch());
    // After a seek that finds nothing there is no current row, so reading raises NoCurrentRecord
    // rather than returning the row of the earlier seek.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.Value(3); }), DbErr::NoCurrentRecord);

    // The lower-case name still opens T_Menus, and that table is keyed by the text column Key.
    TableCursor menus = db.OpenTable("t_menus");
    menus.SetIndex("Key");
    menus.Seek("=", QString("mnuFileQuit"));
    ASSERT_FALSE(menus.NoMatch());
    EXPECT_EQ(menus.Value("English"), "&Quit");
    menus.Seek("=", QString("mnuFileQuit' OR '1'='1"));
    EXPECT_TRUE(menus.NoMatch());
}

TEST_F(DatabaseTest, CursorMisuseIsRefusedWithItsNumber) {
    const Database db = OpenTexts();
    TableCursor labels = db.OpenTable("T_Labels");
    // Seek needs an index chosen first, T_Labels has no index on Key, and only the "=" comparison
    // is accepted.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.Seek("=", 100); }), DbErr::NoCurrentIndex);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.SetIndex("Key"); }), DbErr::NotAnIndex);
    labels.SetIndex("Tag");
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.Seek(">=", 100); }), DbErr::InvalidArgument);
    labels.Seek("=", 100);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.Value("Klingon"); }), DbErr::ItemNotFound);
    // With seven columns the valid positions are 0 to 6, so 7 and -1 are both out of range.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.Value(7); }), DbErr::ItemNotFound);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.FieldName(-1); }), DbErr::ItemNotFound);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.SetField("English", QString("x")); }),
              DbErr::UpdateWithoutEdit);
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.Update(); }), DbErr::UpdateWithoutEdit);
    labels.Close();
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { labels.Seek("=", 100); }), DbErr::ObjectClosed);
}

// Two connections to one file: the reader's cursor, positioned before the write, sees the new
// value on its next Seek once the writer has updated and closed.
TEST_F(DatabaseTest, UpdateRewritesTheRowForEveryReader) {
    Database writer = OpenSettings();
    const Database reader = OpenSettings();
    TableCursor readCursor = reader.OpenTable("T_Config");
    readCursor.SetIndex("Tag");
    readCursor.Seek("=", 20);
    ASSERT_EQ(readCursor.Value("Valeur"), "Fixture company");

    TableCursor config = writer.OpenTable("T_Config");
    config.SetIndex("Tag");
    config.Seek("=", 20);
    config.Edit();
    // The value carries quotes and SQL text, and it is stored and read back as written.
    config.SetField("Valeur", QString("New \"name\"; DROP TABLE T_Config"));
    EXPECT_EQ(config.Value("Valeur"), "New \"name\"; DROP TABLE T_Config");
    config.Update();
    config.Close();
    writer.Close();

    readCursor.Seek("=", 20);
    EXPECT_EQ(readCursor.Value("Valeur"), "New \"name\"; DROP TABLE T_Config");
    readCursor.Seek("=", 30);
    EXPECT_EQ(readCursor.Value("Valeur"), "1");
}

TEST_F(DatabaseTest, SelectRowGivesOneRowOrNone) {
    const Database db = OpenTexts();
    const std::optional<DbRecord> row = db.SelectRow("T_Labels", "Tag", 0);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->FieldCount(), 7);
    EXPECT_EQ(row->Value("English"), "English");
    EXPECT_EQ(row->Value(6), std::nullopt);
    EXPECT_FALSE(db.SelectRow("T_Labels", "Tag", 999).has_value());
    // An unknown column raises ItemNotFound instead of giving no row.
    EXPECT_EQ(RaisedNumber<RunTimeError>([&] { db.SelectRow("T_Labels", "Nope", 0); }), DbErr::ItemNotFound);
}

}  // namespace
