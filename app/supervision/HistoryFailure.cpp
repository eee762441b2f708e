#include "HistoryFailure.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "RunTimeError.h"

namespace {

constexpr long kDeviceIo = 57;
constexpr long kDiskFull = 61;

long numberOf(int err, const QString& path, bool reading) {
    switch (err) {
        case ENOENT:
            return reading && QFileInfo(QFileInfo(path).absolutePath()).isDir() ? ErrNo::FileNotFound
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
            return kDiskFull;
        case EIO:
            return kDeviceIo;
        default:
            return ErrNo::PathFileAccess;
    }
}

}  // namespace

HistoryFailure HistoryFailure::FromErrno(int err, const QString& path, bool reading) {
    return {path, numberOf(err, path, reading), QString::fromLocal8Bit(std::strerror(err))};
}

HistoryFailure HistoryFailure::Other(const QString& path, const QString& description) {
    return {path, ErrNo::PathFileAccess, description};
}
