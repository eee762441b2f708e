/*
 * Appends the event lines of one pass to the history file of their period and tracks which of
 * those lines reached the disk. WriteLineToLog encodes each line into a buffer kept for the file
 * of its record's time, and flushes that buffer whenever the file name changes. flush hands the
 * buffer to AppendToHistoryFile and, on success, marks that buffer's slots in pass_.written true.
 * CloseLog flushes the last buffer, hands back the outcome and starts a new pass.
 * AppendToHistoryFile turns each failing system call into a HistoryFailure built from errno.
 */
#include "HistoryLogger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "CodePage.h"
#include "EventTime.h"

namespace {

const QByteArray kLineEnd = "\r\n";

// Owns one descriptor so that every early return closes it. release closes it explicitly so the
// caller can check close's result, and sets -1 so the destructor does not close it a second time.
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
    int release() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// write may accept fewer bytes than asked, so the loop advances by what it took. EINTR is retried;
// any other error returns false with errno left for the caller. An empty array returns true at
// once.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// What must come before new lines: the header for an empty file, the end of a line cut short.
// False when the file's last byte cannot be read.
bool lead(int fd, off_t size, const QByteArray& header, QByteArray& out) {
    if (size == 0) {
        out = header + kLineEnd;
        return true;
    }
    char last = 0;
    // Reads the file's last byte at offset size - 1; pread leaves the file offset alone, and
    // O_APPEND sends later writes to the end anyway.
    if (::pread(fd, &last, 1, size - 1) != 1)
        return false;
    // A last byte of '\r' needs only "\n" to complete its CR LF; any other byte other than '\n'
    // needs a whole CR LF.
    out = last == '\n' ? QByteArray() : last == '\r' ? QByteArray("\n") : kLineEnd;
    return true;
}

}  // namespace

std::optional<HistoryFailure> AppendToHistoryFile(const QString& path, const QByteArray& header,
                                                  const QByteArray& lines) {
    const QByteArray name = QFile::encodeName(path);
    // O_CREAT with mode 0666 creates the file when it is missing; the process umask still applies
    // to that mode.
    Fd fd(::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return HistoryFailure::FromErrno(errno, path, false);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return HistoryFailure::FromErrno(errno, path, false);
    // A directory or device is refused before anything is read from or written to it.
    if (!S_ISREG(st.st_mode))
        return HistoryFailure::Other(path, "not a regular file");
    QByteArray bytes;
    if (!lead(fd.get(), st.st_size, header, bytes))
        return HistoryFailure::FromErrno(errno, path, false);
    bytes += lines;
    // The header or line-end prefix and the lines go out in one buffer. fsync follows so that
    // success means the bytes are on the disk.
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0)
        return HistoryFailure::FromErrno(errno, path, false);
    // A failing close is a failure too, so these lines are not counted as written.
    if (fd.release() != 0)
        return HistoryFailure::FromErrno(errno, path, false);
    return std::nullopt;
}

// An empty pass counts as all written.
bool HistoryLogger::PassOutcome::AllWritten() const {
    for (bool w : written)
        if (!w)
            return false;
    return true;
}

HistoryLogger::HistoryLogger(QString directory, int period, QString header)
    : directory_(std::move(directory)), period_(period), header_(UnicodeToCp1252(header)) {}

QString HistoryLogger::CurrentFileName(int64_t eventTime) const {
    // period_ indexes this table: 0 day, 1 month, 2 year.
    static const char* const formats[] = {"yyyyMMdd", "yyyyMM", "yyyy"};
    if (period_ < 0 || period_ > 2)
        return QString();
    QString folder = directory_;
    if (!folder.endsWith('/'))
        folder += '/';
    // With period 2 the name is the folder, a slash when it lacks one, the four-digit year of the
    // event's date, then ".his".
    return folder + EventTime::DateOf(eventTime).toString(formats[period_]) + ".his";
}

void HistoryLogger::WriteLineToLog(const EventRecord& record, const QString& line) {
    const QString file = CurrentFileName(record.EventTime);
    // A new file name flushes the lines kept for the previous file. pendingFirst_ becomes the pass
    // index that the next line will take.
    if (file != lastFile_) {
        flush();
        lastFile_ = file;
        pendingFirst_ = pass_.written.size();
    }
    pending_ += UnicodeToCp1252(line);
    pending_ += kLineEnd;
    pass_.written.push_back(false);
}

void HistoryLogger::flush() {
    if (pending_.isEmpty())
        return;
    // An empty lastFile_ means the period gave no file name; its lines fail without any file being
    // touched.
    std::optional<HistoryFailure> failure =
        lastFile_.isEmpty() ? HistoryFailure::Other(lastFile_, "no history file for this period")
                            : AppendToHistoryFile(lastFile_, header_, pending_);
    // The buffer is dropped either way: failed lines stay false and are not retried.
    pending_.clear();
    if (failure) {
        // Only the pass's first failure is kept.
        if (!pass_.failure)
            pass_.failure = std::move(failure);
        return;
    }
    for (size_t i = pendingFirst_; i < pass_.written.size(); ++i) pass_.written[i] = true;
}

HistoryLogger::PassOutcome HistoryLogger::CloseLog() {
    flush();
    // lastFile_ is kept across passes, so a next pass that starts on the same file adds to a fresh
    // buffer from index 0, which pendingFirst_ matches.
    PassOutcome outcome = std::move(pass_);
    pass_ = PassOutcome{};
    pendingFirst_ = 0;
    return outcome;
}
