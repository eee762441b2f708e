/*
 * Reads a configuration file into memory only when its length is exactly what the caller expects.
 * Writes one through AtomicFileWriter. Each failure becomes a RunTimeError carrying the
 * VigilMemClass source and the path. System errors go through FileError for their number and text,
 * and a descriptor wrapper closes the file on every exit, thrown ones included.
 */
#include "ConfigFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <cerrno>

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "RunTimeError.h"

namespace {

const char* const kSource = "VigilMemClass";

[[noreturn]] void fail(long number, const QString& path, const QString& what) {
    throw RunTimeError(number, kSource, (path + ": " + what).toStdString());
}

[[noreturn]] void failErrno(int err, const QString& path, bool reading) {
    fail(FileError::Number(err, path, reading), path, FileError::SystemText(err));
}

// Owns one descriptor and closes it in its destructor. Copying is deleted so that no two wrappers
// close the same descriptor.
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

private:
    int fd_;
};

}  // namespace

std::vector<uint8_t> ConfigFileIo::ReadExact(const QString& path, size_t size) {
    // O_CLOEXEC keeps the descriptor out of any child process started while it is open.
    Fd fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        failErrno(errno, path, true);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        failErrno(errno, path, true);
    if (S_ISDIR(st.st_mode))
        fail(ErrNo::PathFileAccess, path, "is a folder");

    // One byte more than expected is asked for, so that a longer file shows.
    std::vector<uint8_t> bytes(size + 1);
    size_t got = 0;
    // Loops because read may return fewer bytes than asked. EINTR is retried and a return of 0
    // means end of file.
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
    // For size 100, reading 101 bytes gives "more than 100 bytes, expected 100", and reading 40
    // bytes gives "40 bytes, expected 100".
    if (got != size) {
        fail(ErrNo::BadFileFormat, path,
             QString("not a configuration file (%1%2 bytes, expected %3)")
                 .arg(got > size ? "more than " : "")
                 .arg(got > size ? size : got)
                 .arg(size));
    }
    // Drops the spare byte, which only served to detect a longer file.
    bytes.resize(size);
    return bytes;
}

void ConfigFileIo::WriteAtomically(const QString& path, const std::vector<uint8_t>& bytes) {
    const auto failure = AtomicFileWriter::WriteFile(
        path, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    // fail and failErrno never return, so no case falls through into the next.
    switch (failure.kind) {
        case AtomicFileWriter::Failure::Kind::None:
            return;
        case AtomicFileWriter::Failure::Kind::NotRegularFile:
            fail(ErrNo::PathFileAccess, failure.path, failure.description);
        case AtomicFileWriter::Failure::Kind::System:
            failErrno(failure.error, failure.path, false);
    }
}
