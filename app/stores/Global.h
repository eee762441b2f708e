#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "IniFile.h"

// The program's three stores, all in the data directory (DataDirectory.h):
//   tavo1.dat  the text database: tables T_Labels and T_ToolTips (numeric key "Tag") and T_Menus
//              (text key "Key"); column 3 holds the default texts, every later column one language
//              named as the user sees it;
//   tavo2.dat  the settings database: table T_Config, numeric key "Tag", value "Valeur";
//   tavo.ini   the PC-side settings.
// The databases are opened at their first use and stay open for the run; each lookup is one indexed
// seek. Lookups are safe from any thread. Errors inside a lookup go to the error report under
// "Global.<function>" and the lookup returns "".

// Opens the text database when it is not open yet. False with a one-line reason when it cannot be
// opened (startup then shows "Cannot open the Data file." and ends).
bool OpenTextDatabase(QString* error);
// The same for the settings database, which must also hold its table T_Config (tavo-cli checks it
// before it reads or writes a setting).
bool OpenSettingsDatabase(QString* error);

QString TextDatabasePath();
QString SettingsDatabasePath();

// The label of a text number given as decimal text, in the current language: "" when the argument is
// not numeric, "#" + number + "#" when the text database has no such row, "" for a null cell.
QString GetText(const QString& number);
// The tooltip of a text number: "" when not numeric or no such row.
QString GetToolTip(const QString& number);
// The menu caption (or toolbar tooltip) of a control name in T_Menus, in the current language. *found
// tells whether the row exists; without it the caller shows the control's own name.
QString MenuCaption(const QString& key, bool* found);

// The current language: the name of a language column, or "" for the default column. When the
// current language turns out to have no column, the first lookup switches it to the default
// column's name for the rest of the run (the ini file keeps its value).
QString CurrentLanguage();
void SetCurrentLanguage(const QString& language);
// The languages on offer, in column order: the columns after the default one whose cell in the row
// of text number 0 is not empty.
QStringList OfferedLanguages();

// The value of a setting tag given as decimal text: "" when the tag is not numeric or has no row.
// When the settings database cannot be opened, decrypted or read (no table T_Config, a failed seek or
// read) the error is reported and the fatal hook runs: never an empty value that would pass for an
// empty password.
QString GetConfig(const QString& tag);
// The same, with no value when the database could not be read (after the report and the fatal hook,
// when the hook returns): what decides on access must tell "empty" from "unreadable".
std::optional<QString> LookupConfig(const QString& tag);
// What GetConfig does when the settings database cannot be opened or read, after the report. The default
// ends the program with exit status 1; a hook that returns makes GetConfig return "". Returns the
// previous hook; an empty hook restores the default.
std::function<void()> SetConfigFatalHook(std::function<void()> hook);

// The setting write: opens the settings database anew, seeks the tag, edits the row, sets "Valeur",
// updates and closes. True when written; false when the tag is not numeric or has no row (nothing is
// written, nothing reported). Engine errors are raised as RunTimeError for the caller to report.
// Later GetConfig calls see the new value.
bool WriteConfig(const QString& tag, const QString& value);

// Closes both databases and forgets the current language (a fresh start for tests and tools).
void CloseStores();
