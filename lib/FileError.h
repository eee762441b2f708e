#pragma once

#include <QString>

// The error numbers of failed file operations, as the error report shows them: 53 file not found, 76
// path not found, 70 permission denied, 61 disk full, 57 device I/O error, 75 any other access error.
namespace FileError {

// The number for the system error `err` (an errno value) met while reading or writing `path`. A
// missing file is "file not found" only when it is read and its folder exists; otherwise a missing
// name on the way is "path not found".
long Number(int err, const QString& path, bool reading);

// The system's text for `err`.
QString SystemText(int err);

}  // namespace FileError
