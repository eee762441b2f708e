#include "Global.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "DataDirectory.h"
#include "Database.h"
#include "DbError.h"
#include "ErrorHandling.h"
#include "RunTimeError.h"

// The database keys are build settings (TAVO_TEXT_DB_KEY, TAVO_SETTINGS_DB_KEY).
#if !defined(TAVO_TEXT_DB_KEY) || !defined(TAVO_SETTINGS_DB_KEY)
#error "the database keys must be given by the build"
#endif

namespace {

const char kTextFile[] = "tavo1.dat";
const char kSettingsFile[] = "tavo2.dat";
constexpr int kDefaultColumn = 3;

// Everything the stores keep open for the run, behind one lock.
struct Stores {
    std::mutex mutex;
    QString language;
    Database texts;
    std::optional<TableCursor> labels;
    std::optional<TableCursor> toolTips;
    std::optional<TableCursor> menus;
    Database settings;
    std::optional<TableCursor> config;
    std::function<void()> fatalHook;
};

Stores& stores() {
    static Stores s;
    return s;
}

void defaultFatalHook() {
    std::exit(1);
}

QByteArray textKey() {
    return QByteArray(TAVO_TEXT_DB_KEY);
}
QByteArray settingsKey() {
    return QByteArray(TAVO_SETTINGS_DB_KEY);
}

// The number a decimal text stands for, or no value when it is not numeric.
std::optional<double> numericValue(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Runs body under the stores' lock; an error it raises is reported under `where` once the lock is
// released, and the result is then "".
template <class Body>
QString guarded(const char* where, Body&& body) {
    long number = 0;
    {
        std::lock_guard lock(stores().mutex);
        try {
            return body(stores());
        } catch (const std::exception& e) {
            number = ErrorNumberOf(e);
        }
    }
    ReportError(where, number);
    return QString();
}

Database& textDatabase(Stores& s) {
    if (!s.texts.IsOpen())
        s.texts = Database::Open(TextDatabasePath(), textKey());
    return s.texts;
}

TableCursor& openedTable(std::optional<TableCursor>& slot, const Database& db, const char* table,
                         const char* index) {
    if (!slot) {
        TableCursor cursor = db.OpenTable(table);
        cursor.SetIndex(index);
        slot.emplace(std::move(cursor));
    }
    return *slot;
}

// The cell of the current language on the row the cursor stands on. A language without a column
// gives way to the default column, whose name becomes the current language for the rest of the run.
QString languageCell(Stores& s, const TableCursor& cursor) {
    if (s.language.isEmpty())
        return cursor.Value(kDefaultColumn).value_or(QString());
    try {
        return cursor.Value(s.language).value_or(QString());
    } catch (const RunTimeError& e) {
        if (e.number() != DbErr::ItemNotFound)
            throw;
    }
    s.language = cursor.FieldName(kDefaultColumn);
    return cursor.Value(kDefaultColumn).value_or(QString());
}

// A text of T_Labels or T_ToolTips; `missing` is what a number without a row gives.
QString textLookup(Stores& s, std::optional<TableCursor>& slot, const char* table, const QString& number,
                   const QString& missing) {
    TableCursor& cursor = openedTable(slot, textDatabase(s), table, "Tag");
    const std::optional<double> key = numericValue(number);
    if (!key)
        return QString();
    cursor.Seek("=", *key);
    if (cursor.NoMatch())
        return missing;
    return languageCell(s, cursor);
}

bool openInto(Database& slot, const QString& path, const QByteArray& key, QString* error) {
    try {
        if (!slot.IsOpen())
            slot = Database::Open(path, key);
        return true;
    } catch (const RunTimeError& e) {
        if (error)
            *error = QString("%1 (error %2: %3)")
                         .arg(ErrorDescription(e.number()))
                         .arg(e.number())
                         .arg(QString::fromStdString(e.description()));
    }
    return false;
}

}  // namespace

QString TextDatabasePath() {
    return DataDirectory::FilePath(kTextFile);
}
QString SettingsDatabasePath() {
    return DataDirectory::FilePath(kSettingsFile);
}

bool OpenTextDatabase(QString* error) {
    std::lock_guard lock(stores().mutex);
    return openInto(stores().texts, TextDatabasePath(), textKey(), error);
}

bool OpenSettingsDatabase(QString* error) {
    std::lock_guard lock(stores().mutex);
    Stores& s = stores();
    if (!openInto(s.settings, SettingsDatabasePath(), settingsKey(), error))
        return false;
    // Opened is not enough: a file the key opens but that holds no settings (an empty file) is no
    // settings database either.
    try {
        openedTable(s.config, s.settings, "T_Config", "Tag");
        return true;
    } catch (const RunTimeError& e) {
        if (error)
            *error = QString("%1 (error %2: %3)")
                         .arg(ErrorDescription(e.number()))
                         .arg(e.number())
                         .arg(QString::fromStdString(e.description()));
    }
    return false;
}

QString GetText(const QString& number) {
    return guarded("Global.GetText", [&](Stores& s) {
        return textLookup(s, s.labels, "T_Labels", number, '#' + number + '#');
    });
}

QString GetToolTip(const QString& number) {
    return guarded("Global.GetToolTip",
                   [&](Stores& s) { return textLookup(s, s.toolTips, "T_ToolTips", number, QString()); });
}

QString MenuCaption(const QString& key, bool* found) {
    bool rowFound = false;
    const QString caption = guarded("Global.MenuCaption", [&](Stores& s) {
        TableCursor& cursor = openedTable(s.menus, textDatabase(s), "T_Menus", "Key");
        cursor.Seek("=", key);
        if (cursor.NoMatch())
            return QString();
        const QString cell = languageCell(s, cursor);
        rowFound = true;
        return cell;
    });
    if (found)
        *found = rowFound;
    return caption;
}

QString CurrentLanguage() {
    std::lock_guard lock(stores().mutex);
    return stores().language;
}

void SetCurrentLanguage(const QString& language) {
    std::lock_guard lock(stores().mutex);
    stores().language = language;
}

QStringList OfferedLanguages() {
    QStringList offered;
    guarded("Global.OfferedLanguages", [&](Stores& s) {
        const Database& db = textDatabase(s);
        const std::optional<DbRecord> row = db.SelectRow("T_Labels", "Tag", 0);
        if (!row)
            return QString();
        for (int i = kDefaultColumn + 1; i < row->FieldCount(); ++i)
            if (!row->Value(i).value_or(QString()).isEmpty())
                offered << row->FieldName(i);
        return QString();
    });
    return offered;
}

QString GetConfig(const QString& tag) {
    return LookupConfig(tag).value_or(QString());
}

std::optional<QString> LookupConfig(const QString& tag) {
    // A settings database that cannot be opened, decrypted or read (an empty file has no T_Config)
    // is fatal: its "" would read as "no password" and open every level.
    bool unreadable = true;
    const QString value = guarded("Global.GetConfig", [&](Stores& s) {
        if (!s.settings.IsOpen())
            s.settings = Database::Open(SettingsDatabasePath(), settingsKey());
        TableCursor& cursor = openedTable(s.config, s.settings, "T_Config", "Tag");
        const std::optional<double> key = numericValue(tag);
        QString found;
        if (key) {
            cursor.Seek("=", *key);
            if (!cursor.NoMatch())
                found = cursor.Value("Valeur").value_or(QString());
        }
        unreadable = false;
        return found;
    });
    if (unreadable) {
        std::function<void()> hook;
        {
            std::lock_guard lock(stores().mutex);
            hook = stores().fatalHook;
        }
        hook ? hook() : defaultFatalHook();
        return std::nullopt;
    }
    return value;
}

std::function<void()> SetConfigFatalHook(std::function<void()> hook) {
    std::lock_guard lock(stores().mutex);
    std::function<void()> previous = std::move(stores().fatalHook);
    stores().fatalHook = std::move(hook);
    return previous;
}

bool WriteConfig(const QString& tag, const QString& value) {
    const std::optional<double> key = numericValue(tag);
    if (!key)
        return false;
    Database db = Database::Open(SettingsDatabasePath(), settingsKey());
    TableCursor cursor = db.OpenTable("T_Config");
    cursor.SetIndex("Tag");
    cursor.Seek("=", *key);
    const bool exists = !cursor.NoMatch();
    if (exists) {
        cursor.Edit();
        cursor.SetField("Valeur", value);
        cursor.Update();
    }
    cursor.Close();
    db.Close();
    return exists;
}

void CloseStores() {
    std::lock_guard lock(stores().mutex);
    Stores& s = stores();
    s.labels.reset();
    s.toolTips.reset();
    s.menus.reset();
    s.config.reset();
    s.texts.Close();
    s.settings.Close();
    s.language.clear();
}
