/*
 * Builds history file failures from an errno value through FileError, or from a bare description
 * under the generic file access number.
 */
#include "HistoryFailure.h"

#include "ErrorCatalogue.h"
#include "FileError.h"

HistoryFailure HistoryFailure::FromErrno(int err, const QString& path, bool reading) {
    return {path, FileError::Number(err, path, reading), FileError::SystemText(err)};
}

HistoryFailure HistoryFailure::Other(const QString& path, const QString& description) {
    return {path, ErrNo::PathFileAccess, description};
}
