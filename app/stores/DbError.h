#pragma once

#include <QString>

// Errors of the database layer. They reach callers as RunTimeError with numbers the error report
// knows, in the range the users of the former engine recognise; the detail (file, table, engine
// message) goes into the error's description, never a key or a cell value.
namespace DbErr {
inline constexpr long OutOfMemory = 7;
inline constexpr long Reserved = 3000;            // an engine error without a number of its own
inline constexpr long InvalidArgument = 3001;     // Seek with a comparison other than "="
inline constexpr long NoCurrentIndex = 3019;      // Seek before an index was chosen
inline constexpr long UpdateWithoutEdit = 3020;   // set field or Update outside edit mode
inline constexpr long NoCurrentRecord = 3021;     // a field read or Edit without a current row
inline constexpr long FileNotFound = 3024;        // the database file does not exist
inline constexpr long DiskFull = 3026;
inline constexpr long ReadOnly = 3027;            // the file cannot be written
inline constexpr long NotValidPassword = 3031;    // the key does not open the file
inline constexpr long DiskOrNetwork = 3043;
inline constexpr long CorruptFile = 3049;
inline constexpr long CannotOpen = 3051;          // no permission, or not a file
inline constexpr long TableNotFound = 3078;
inline constexpr long RecordDeleted = 3167;       // the current row vanished before Update
inline constexpr long Locked = 3218;              // another writer holds the file
inline constexpr long ItemNotFound = 3265;        // no column of that name or ordinal
inline constexpr long ObjectClosed = 3420;        // a cursor or database used after Close
inline constexpr long NotAnIndex = 3800;          // no unique index of that name on the table
}  // namespace DbErr

// Raises RunTimeError(number) with source "Database engine" and the given detail as description.
[[noreturn]] void RaiseDbError(long number, const QString& detail);

// The layer's number for an engine result code (SQLITE_BUSY, SQLITE_NOTADB, ...).
long DbErrorNumberOf(int engineResult);
