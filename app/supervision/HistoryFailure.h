#pragma once

#include <QString>

// A history file that could not be opened, read or written: the file, the error number the error
// report shows (53 file not found, 76 path not found, 70 permission denied, 61 disk full, 57 device
// I/O error, 75 any other access error) and the system's text.
struct HistoryFailure {
    QString path;
    long number = 0;
    QString description;

    bool operator==(const HistoryFailure&) const = default;

    // The failure of a system call that set `err` (an errno value) on `path`. A missing file is "file
    // not found" only when it is read and its folder exists.
    static HistoryFailure FromErrno(int err, const QString& path, bool reading);
    // A failure without a system error (a folder where a file was expected, for instance).
    static HistoryFailure Other(const QString& path, const QString& description);
};
