/*
 * Maps engine results to the layer's error numbers and throws them as RunTimeError with the source
 * "Database engine".
 */
#include "DbError.h"

#include <sqlcipher/sqlite3.h>

#include "RunTimeError.h"

void RaiseDbError(long number, const QString& detail) {
    throw RunTimeError(number, "Database engine", detail.toStdString());
}

long DbErrorNumberOf(int engineResult) {
    // Only the primary code in the low byte is matched, so an extended code such as
    // SQLITE_IOERR_READ falls under its primary case. Any code not listed becomes Reserved.
    switch (engineResult & 0xFF) {
        case SQLITE_NOMEM:
            return DbErr::OutOfMemory;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbErr::Locked;
        case SQLITE_READONLY:
            return DbErr::ReadOnly;
        case SQLITE_IOERR:
            return DbErr::DiskOrNetwork;
        case SQLITE_FULL:
            return DbErr::DiskFull;
        case SQLITE_CORRUPT:
            return DbErr::CorruptFile;
        case SQLITE_NOTADB:
            return DbErr::NotValidPassword;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return DbErr::CannotOpen;
        default:
            return DbErr::Reserved;
    }
}
