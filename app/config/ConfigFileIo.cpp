#include "ConfigFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "RunTimeError.h"

namespace {

constexpr long kDeviceIo = ErrNo::DeviceIo;
constexpr long kDiskFull = ErrNo::DiskFull;

const char* const kSource = "VigilMemClass";

[[noreturn]] void fail(long number, const QString& path, const QString& what) {
    throw RunTimeError(number, kSource, (path + ": " + what).toStdString());
}

[[noreturn]] void failErrno(int err, const QString& path, bool reading) {
    long number = ErrNo::PathFileAccess;
    switch (err) {
        case ENOENT:
            // A missing file is "file not found" only when its folder exists.
            number = (reading && QFileInfo(QFileInfo(path).absolutePath()).isDir()) ? ErrNo::FileNotFound
                                                                                    : ErrNo::PathNotFound;
            break;
        case ENOTDIR:
            number = ErrNo::PathNotFound;
            break;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            number = ErrNo::PermissionDenied;
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            number = kDiskFull;
            break;
        case EIO:
            number = kDeviceIo;
            break;
        default:
            break;
    }
    fail(number, path, QString::fromLocal8Bit(std::strerror(err)));
}

// Folders, FIFOs, devices and sockets are refused as "Path/File access error".
void requireRegular(const struct stat& st, const QString& path) {
    if (S_ISDIR(st.st_mode))
        fail(ErrNo::PathFileAccess, path, "is a folder");
    if (!S_ISREG(st.st_mode))
        fail(ErrNo::PathFileAccess, path, "is not a regular file");
}

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and returns the close() result: on some file systems the last write error shows here.
    int release() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

QString followLink(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return path;
}

// A new file beside `target`, created exclusively with mode 0666 less the umask.
int createTemporary(const QString& target, QByteArray& tempName) {
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = info.absolutePath() + "/." + info.fileName() + ".tmp" +
                             QString::number(QRandomGenerator::global()->generate(), 36);
        tempName = QFile::encodeName(name);
        const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Fills the temporary file, flushes it to the disk and renames it over the target: 0 when done, else
// the errno of the step that failed.
int fillAndCommit(Fd& fd, const std::vector<uint8_t>& bytes, const QByteArray& temp,
                  const QByteArray& target) {
    if (!writeAll(fd.get(), bytes.data(), bytes.size()))
        return errno;
    if (::fsync(fd.get()) != 0)
        return errno;
    if (fd.release() != 0)
        return errno;
    if (::rename(temp.constData(), target.constData()) != 0)
        return errno;
    return 0;
}

void syncFolder(const QString& path) {
    const int dir = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);  // best effort: the rename is already done
    ::close(dir);
}

}  // namespace

std::vector<uint8_t> ConfigFileIo::ReadExact(const QString& path, size_t size) {
    const QByteArray name = QFile::encodeName(path);
    // Only a regular file is read. The kind is looked at before the open (opening a FIFO waits for a
    // writer, opening a serial device changes its line), and again on what was opened, without
    // waiting, in case the name was swapped in between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        failErrno(errno, path, true);
    requireRegular(st, path);
    Fd fd(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        failErrno(errno, path, true);
    if (::fstat(fd.get(), &st) != 0)
        failErrno(errno, path, true);
    requireRegular(st, path);

    // One byte more than expected is asked for, so that a longer file shows.
    std::vector<uint8_t> bytes(size + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failErrno(errno, path, true);
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got != size) {
        fail(ErrNo::BadFileFormat, path,
             QString("not a configuration file (%1%2 bytes, expected %3)")
                 .arg(got > size ? "more than " : "")
                 .arg(got > size ? size : got)
                 .arg(size));
    }
    bytes.resize(size);
    return bytes;
}

void ConfigFileIo::WriteAtomically(const QString& requested, const std::vector<uint8_t>& bytes) {
    const QString path = followLink(requested);
    const QByteArray target = QFile::encodeName(path);
    struct stat old {};
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        fail(ErrNo::PathFileAccess, path, "is a folder");

    QByteArray tempName;
    Fd fd(createTemporary(path, tempName));
    if (fd.get() < 0)
        failErrno(errno, path, false);
    if (existed)
        ::fchmod(fd.get(), old.st_mode & 07777);
    if (const int err = fillAndCommit(fd, bytes, tempName, target); err != 0) {
        ::unlink(tempName.constData());
        failErrno(err, path, false);
    }
    syncFolder(path);
}
