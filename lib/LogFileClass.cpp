/*
 * Keeps one POSIX file descriptor per object. OpenFile opens it, truncating or appending; Comment
 * writes UTF-8 lines through it; Rewind empties it in place; CloseFile, also called by the
 * destructor, releases it. Every failure goes through Raise, which returns quietly when
 * noRaiseError_ is set and throws otherwise.
 */
#include "LogFileClass.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "FileError.h"
#include "LibError.h"

LogFileClass::~LogFileClass() {
    CloseFile();
}

void LogFileClass::Raise(int error, const QString& path) const {
    if (noRaiseError_)
        return;
    // An empty path gets the fixed path-access number; otherwise FileError turns the errno value
    // and path into a number.
    const long number = path.isEmpty() ? ErrNo::PathFileAccess : FileError::Number(error, path, false);
    const QString name = path.isEmpty() ? QStringLiteral("(no name)") : path;
    throw RunTimeError(number, LibError::Title().toStdString(),
                       (name + QStringLiteral(": ") + FileError::SystemText(error)).toStdString());
}

void LogFileClass::OpenFile(const QString& logPath, LogModeConstants logMode) {
    // Only a null path, the default argument, reuses logPath_; an empty non-null path is kept and
    // fails below.
    const QString path = logPath.isNull() ? logPath_ : logPath;
    // Closing first means a failed open leaves no file and mode none.
    CloseFile();
    if (logMode == eLogModeDebug)
        mode_ = eLogModeDebug;
    if (logMode != eLogModeFileNew && logMode != eLogModeFileAppend)
        return;
    const int how = logMode == eLogModeFileNew ? O_TRUNC : O_APPEND;
    const int fd = path.isEmpty() ? -1
                                  : ::open(QFile::encodeName(path).constData(),
                                           O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | how, 0666);
    if (fd < 0) {
        // No open is attempted for an empty path, so ENOENT is the error reported for it.
        Raise(path.isEmpty() ? ENOENT : errno, path);
        return;
    }
    fd_ = fd;
    mode_ = logMode;
    logPath_ = path;
}

void LogFileClass::Comment(const QString& commentString) {
    if (fd_ < 0)
        return;
    QByteArray line = commentString.toUtf8();
    line.append('\n');
    const char* data = line.constData();
    size_t left = static_cast<size_t>(line.size());
    // write may take fewer bytes than asked: the loop moves past what was written and retries
    // after EINTR, so a line goes out whole unless a real error stops it.
    while (left > 0) {
        const ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Raise(errno, logPath_);
            return;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
}

void LogFileClass::Rewind() {
    if (fd_ < 0)
        return;
    // Without the lseek, a file opened with eLogModeFileNew would go on writing at its old offset,
    // leaving a gap of zero bytes before the next line.
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) < 0)
        Raise(errno, logPath_);
}

void LogFileClass::CloseFile() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    mode_ = eLogModeNone;
}
