/*
 * Maps an errno value to the library's error numbers and to the system's message text. Of all the
 * cases, only ENOENT looks at the file system, by checking whether the path's folder exists.
 */
#include "FileError.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "RunTimeError.h"

namespace FileError {

long Number(int err, const QString& path, bool reading) {
    switch (err) {
        case ENOENT:
            // Reading /data/x.cfg while /data exists gives FileNotFound. With /data missing, or
            // when writing, the result is PathNotFound.
            return (reading && QFileInfo(QFileInfo(path).absolutePath()).isDir()) ? ErrNo::FileNotFound
                                                                                  : ErrNo::PathNotFound;
        case ENOTDIR:
            return ErrNo::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return ErrNo::PermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return ErrNo::DiskFull;
        case EIO:
            return ErrNo::DeviceIo;
        default:
            return ErrNo::PathFileAccess;
    }
}

QString SystemText(int err) {
    return QString::fromLocal8Bit(std::strerror(err));
}

}  // namespace FileError
