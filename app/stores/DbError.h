#pragma once

#include <QString>

#include "ErrorCatalogue.h"

// Errors of the database layer. They reach callers as RunTimeError with numbers the error report
// knows, in the range the users of the former engine recognise; the detail (file, table, engine
// message) goes into the error's description, never a key or a cell value.
namespace DbErr {
inline constexpr long OutOfMemory = ErrNo::OutOfMemory;
inline constexpr long Reserved = ErrNo::DbReserved;  // an engine error without a number of its own
inline constexpr long InvalidArgument = ErrNo::DbInvalidArgument;  // Seek with a comparison other than "="
inline constexpr long NoCurrentIndex = ErrNo::DbNoCurrentIndex;    // Seek before an index was chosen
inline constexpr long UpdateWithoutEdit =
    ErrNo::DbUpdateWithoutEdit;  // set field or Update outside edit mode
inline constexpr long NoCurrentRecord =
    ErrNo::DbNoCurrentRecord;                                // a field read or Edit without a current row
inline constexpr long FileNotFound = ErrNo::DbFileNotFound;  // the database file does not exist
inline constexpr long DiskFull = ErrNo::DbDiskFull;
inline constexpr long ReadOnly = ErrNo::DbReadOnly;                  // the file cannot be written
inline constexpr long NotValidPassword = ErrNo::DbNotValidPassword;  // the key does not open the file
inline constexpr long DiskOrNetwork = ErrNo::DbDiskOrNetwork;
inline constexpr long CorruptFile = ErrNo::DbCorruptFile;
inline constexpr long CannotOpen = ErrNo::DbCannotOpen;  // no permission, or not a file
inline constexpr long TableNotFound = ErrNo::DbTableNotFound;
inline constexpr long RecordDeleted = ErrNo::DbRecordDeleted;  // the current row vanished before Update
inline constexpr long Locked = ErrNo::DbLocked;                // another writer holds the file
inline constexpr long ItemNotFound = ErrNo::DbItemNotFound;    // no column of that name or ordinal
inline constexpr long ObjectClosed = ErrNo::DbObjectClosed;    // a cursor or database used after Close
inline constexpr long NotAnIndex = ErrNo::DbNotAnIndex;        // no unique index of that name on the table
}  // namespace DbErr

// Raises RunTimeError(number) with source "Database engine" and the given detail as description.
[[noreturn]] void RaiseDbError(long number, const QString& detail);

// The layer's number for an engine result code (SQLITE_BUSY, SQLITE_NOTADB, ...).
long DbErrorNumberOf(int engineResult);
