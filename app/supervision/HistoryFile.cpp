#include "HistoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "CodePage.h"
#include "AtomicFileWriter.h"
#include "EventLineBuilder.h"
#include "EventTime.h"
#include "ErrorCatalogue.h"

namespace {

// The whole file, or the failure.
std::optional<HistoryFailure> readBytes(const QString& path, QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return HistoryFailure::FromErrno(errno, path, true);
    QFile file;
    struct stat st {};
    std::optional<HistoryFailure> failure;
    if (::fstat(fd, &st) != 0)
        failure = HistoryFailure::FromErrno(errno, path, true);
    else if (!S_ISREG(st.st_mode))
        failure = HistoryFailure::Other(path, "not a regular file");
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        failure = HistoryFailure::Other(path, file.errorString());
    else {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            failure = HistoryFailure::FromErrno(EIO, path, true);
        file.close();
    }
    ::close(fd);
    return failure;
}

EventRow::Columns columnsOf(const QString& line) {
    EventRow::Columns columns;
    const auto fields = SplitEventLine(line);
    for (size_t i = 0; i < fields.size(); ++i) columns[i + 1] = fields[i];
    columns[EventColumns::SortKey] = EventTime::SortKeyOfText(columns[EventColumns::DateTime]);
    return columns;
}

}  // namespace

HistoryFileLines ReadHistoryFile(const QString& path) {
    HistoryFileLines result;
    QByteArray bytes;
    if ((result.failure = readBytes(path, bytes)))
        return result;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        result.lines.push_back(columnsOf(Cp1252ToUnicode(line)));
    }
    return result;
}

std::optional<HistoryFailure> LoadHistoryFile(const QString& path, EventTableModel& list) {
    list.Clear();
    HistoryFileLines read = ReadHistoryFile(path);
    if (read.failure)
        return read.failure;
    list.Append(std::move(read.lines));
    return std::nullopt;
}

QByteArray HistoryFileBytes(const EventTableModel& list) {
    QByteArray bytes = UnicodeToCp1252(list.Titles().mid(0, EventColumns::Fields).join('\t')) + "\r\n";
    for (int row = 0; row < list.Count(); ++row) {
        const EventRow::Columns& c = list.Row(row).columns;
        bytes += UnicodeToCp1252(QStringList(c.begin() + 1, c.end()).join('\t'));
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<HistoryFailure> SaveHistoryFile(const QString& path, const EventTableModel& list) {
    const AtomicFileWriter::Failure failure = AtomicFileWriter::WriteFile(path, HistoryFileBytes(list));
    if (!failure.Failed())
        return std::nullopt;
    const QString file = failure.path.isEmpty() ? path : failure.path;
    if (failure.kind == AtomicFileWriter::Failure::Kind::System)
        return HistoryFailure::FromErrno(failure.error, file, false);
    return HistoryFailure::Other(file, failure.description);
}
