// The delivered databases (build/bin/tavo1.dat, tavo2.dat) against the list of texts the program looks
// up (data/used-texts.txt).
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <map>
#include <set>

#include "Database.h"
#include "DbError.h"
#include "RunTimeError.h"
#include "StoresFixture.h"

namespace {

// One expected lookup from the list: the table name as the database has it, the key as text, and
// the list line it came from.
struct UsedText {
    QString table;
    QString key;
    QString where;  // file line, for the failure message
};

// Reads used-texts.txt: "[subject]" headings, "#" comments, and lines "TABLE KEY..." where a numeric
// key may be a range FIRST-LAST.
std::vector<UsedText> readUsedTexts(QString* error) {
    // Maps the list's lower-case table words to table names; any other first word stops the whole
    // read.
    static const std::map<QString, QString> tables = {
        {"labels", "T_Labels"}, {"tooltips", "T_ToolTips"}, {"menus", "T_Menus"}};
    QFile file(USED_TEXTS_LIST);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = "cannot read " + file.fileName();
        return {};
    }
    std::vector<UsedText> used;
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Counted before skipping, so the number in where matches the file line, comments and
        // headings included.
        ++number;
        if (line.isEmpty() || line.startsWith('#') || line.startsWith('['))
            continue;
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        const QString where = QString("used-texts.txt:%1").arg(number);
        // words is never empty here, since an empty trimmed line was skipped, so words[0] exists.
        const auto table = tables.find(words[0]);
        if (table == tables.end() || words.size() < 2) {
            *error = where + ": expected labels, tooltips or menus and keys";
            return {};
        }
        for (const QString& word : words.mid(1)) {
            const QRegularExpressionMatch range = QRegularExpression("^(\\d+)-(\\d+)$").match(word);
            if (!range.hasMatch()) {
                // Anything not shaped as a range, such as a text menu key or a single number, is
                // kept as written.
                used.push_back({table->second, word, where});
                continue;
            }
            // A range is expanded inclusively: "300-302" adds keys 300, 301 and 302, each with the
            // same where; a range whose first number is larger adds nothing.
            for (int n = range.captured(1).toInt(); n <= range.captured(2).toInt(); ++n)
                used.push_back({table->second, QString::number(n), where});
        }
    }
    return used;
}

class DeliveredData : public StoresFixture {
protected:
    void SetUp() override {
        StoresFixture::SetUp();
        // The delivered databases in place of the fixtures.
        for (const char* name : {"tavo1.dat", "tavo2.dat"}) QFile::remove(DataFile(name));
        ASSERT_TRUE(QFile::copy(DELIVERED_TEXT_DB, DataFile("tavo1.dat")));
        ASSERT_TRUE(QFile::copy(DELIVERED_SETTINGS_DB, DataFile("tavo2.dat")));
        QFile::setPermissions(DataFile("tavo2.dat"), QFile::ReadOwner | QFile::WriteOwner);
    }
};

TEST_F(DeliveredData, OffersEnglishAndFrenchAfterTheDefaultColumn) {
    EXPECT_EQ(OfferedLanguages(), QStringList({"English", "Français"}));
    const Database db = Database::Open(DataFile("tavo1.dat"), TAVO_TEXT_DB_KEY);
    for (const char* table : {"T_Labels", "T_ToolTips", "T_Menus"}) {
        const QStringList fields = db.TableFields(table);
        // Three columns come before Default, and the two languages follow it.
        ASSERT_EQ(fields.size(), 6) << table;
        EXPECT_EQ(fields.mid(3), QStringList({"Default", "English", "Français"})) << table;
    }
    // Before any language is set the Default column answers, and here it holds the English text.
    EXPECT_EQ(GetText("10100"), "The central unit does not answer.");
    SetCurrentLanguage("English");
    EXPECT_EQ(GetText("10100"), "The central unit does not answer.");
    SetCurrentLanguage("Français");
    EXPECT_EQ(GetText("10100"), "La centrale ne répond pas.");
    EXPECT_EQ(GetText("1"), "tavo-help.fr.html") << "each language names its own guide";
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DeliveredData, EveryUsedTextExistsInEveryLanguage) {
    QString error;
    const std::vector<UsedText> used = readUsedTexts(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // A list that lost its content would pass anything: it holds at least these.
    std::set<QString> keys;
    for (const UsedText& u : used) keys.insert(u.table + ' ' + u.key);
    for (const char* must : {"T_Labels 10100", "T_Labels 300", "T_Labels 20339", "T_Labels 1618",
                             "T_ToolTips 1002", "T_Menus mnuFileQuit", "T_Menus mnuModuleActiVoie8"})
        EXPECT_TRUE(keys.count(must)) << must;

    const Database db = Database::Open(DataFile("tavo1.dat"), TAVO_TEXT_DB_KEY);
    const QStringList languages = {"Default", "English", "Français"};
    // One cursor per table, repositioned by every Seek; menus are keyed by the text column Key,
    // the others by the numeric Tag.
    std::map<QString, TableCursor> cursors;
    for (const char* table : {"T_Labels", "T_ToolTips", "T_Menus"}) {
        TableCursor cursor = db.OpenTable(table);
        cursor.SetIndex(QString(table) == "T_Menus" ? "Key" : "Tag");
        cursors.emplace(table, std::move(cursor));
    }
    for (const UsedText& u : used) {
        TableCursor& cursor = cursors.at(u.table);
        // A label or tooltip key is turned into a number, so a key that is not numeric seeks 0.
        cursor.Seek("=", u.table == "T_Menus" ? QVariant(u.key) : QVariant(u.key.toLongLong()));
        if (cursor.NoMatch()) {
            ADD_FAILURE() << u.where.toStdString() << ": no row " << u.key.toStdString() << " in "
                          << u.table.toStdString();
            continue;
        }
        // A null cell becomes an empty string through value_or, so null and empty both fail the
        // check.
        for (const QString& language : languages)
            EXPECT_FALSE(cursor.Value(language).value_or(QString()).isEmpty())
                << u.where.toStdString() << ": " << u.table.toStdString() << " " << u.key.toStdString()
                << " has no " << language.toStdString() << " text";
    }
}

TEST_F(DeliveredData, SettingsHoldEveryRowWithNothingProvisioned) {
    // All eight tags hold empty values; WriteConfig returning true shows the row exists, since a
    // missing row gives false.
    const char* tags[] = {"10", "11", "12", "13", "14", "20", "21", "22"};
    for (const char* tag : tags) {
        EXPECT_EQ(GetConfig(tag), "") << tag;
        EXPECT_TRUE(WriteConfig(tag, "probe")) << tag << ": the row must exist";
    }
    EXPECT_EQ(GetConfig("30"), "1");
    // With tag 10 empty, an empty entry passes, as no password is provisioned.
    EXPECT_TRUE(PasswordMatches(10, ""));
    EXPECT_EQ(fatalCalls_, 0);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DeliveredData, FilesAreEncryptedWithTheirOwnKeys) {
    for (const char* name : {"tavo1.dat", "tavo2.dat"}) {
        QFile file(DataFile(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.read(16).startsWith("SQLite format 3")) << name;
    }
    // Each file with the other file's key, then each with an empty key; every one must raise
    // NotValidPassword.
    for (const auto& [name, key] : {std::pair{"tavo1.dat", TAVO_SETTINGS_DB_KEY},
                                    {"tavo2.dat", TAVO_TEXT_DB_KEY},
                                    {"tavo1.dat", ""},
                                    {"tavo2.dat", ""}}) {
        try {
            Database::Open(DataFile(name), key);
            ADD_FAILURE() << name << " opens with a wrong key";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(e.number(), DbErr::NotValidPassword);
        }
    }
}

}  // namespace
