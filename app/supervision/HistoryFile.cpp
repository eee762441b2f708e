/*
 * Reads history files into event list columns and writes event lists back as history files.
 * ReadHistoryFile takes the whole file through readBytes, picks UTF-8 or code page 1252 once for
 * all of it, then turns each line into columns through columnsOf, sharing repeated texts through
 * one SharedTexts per read. Saving runs the other way: HistoryListFitsCp1252 picks the encoding,
 * HistoryFileBytes builds the bytes, and SaveHistoryFile writes them with AtomicFileWriter and
 * maps its failure to a HistoryFailure.
 */
#include "HistoryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <unordered_set>

#include "AtomicFileWriter.h"
#include "CodePage.h"
#include "ErrorCatalogue.h"
#include "EventLineBuilder.h"
#include "EventTime.h"

namespace {

// The whole file, or the failure.
std::optional<HistoryFailure> readBytes(const QString& path, QByteArray& bytes) {
    // Checking and reading go through this one descriptor, so the file fstat inspects is the file
    // read; O_CLOEXEC keeps it out of programs started by exec.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return HistoryFailure::FromErrno(errno, path, true);
    QFile file;
    struct stat st {};
    std::optional<HistoryFailure> failure;
    // Each check runs only if the one before passed, so a folder or device is refused before any
    // read. DontCloseHandle leaves the descriptor to the single ::close below, reached on every
    // path.
    if (::fstat(fd, &st) != 0)
        failure = HistoryFailure::FromErrno(errno, path, true);
    else if (!S_ISREG(st.st_mode))
        failure = HistoryFailure::Other(path, "not a regular file");
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        failure = HistoryFailure::Other(path, file.errorString());
    else {
        bytes = file.readAll();
        // A read error carries no errno here, so it is reported as EIO.
        if (file.error() != QFileDevice::NoError)
            failure = HistoryFailure::FromErrno(EIO, path, true);
        file.close();
    }
    ::close(fd);
    return failure;
}

// The texts that repeat from line to line (module types, numbers, event and scribe texts) are kept
// once: a year of events then takes a fraction of the memory its lines would take each on its own,
// and a text already seen costs no allocation.
class SharedTexts {
public:
    // Empty fields give a null QString and are not stored; a known text comes back as a copy of
    // the stored string, sharing its data, so only new texts allocate.
    QString Take(QStringView text) {
        if (text.isEmpty())
            return QString();
        const auto it = texts_.find(text);
        if (it != texts_.end())
            return *it;
        return *texts_.insert(text.toString()).first;
    }

private:
    // Both functors take QStringView and are transparent, so find looks up a view without building
    // a QString; a stored QString converts to a view and hashes the same.
    struct Hash {
        using is_transparent = void;
        size_t operator()(QStringView text) const { return qHash(text); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const { return a == b; }
    };
    std::unordered_set<QString, Hash, Equal> texts_;
};

EventRow::Columns columnsOf(const QString& line, SharedTexts& shared) {
    EventRow::Columns columns;
    const auto fields = SplitEventLineViews(line);
    // Field 0 is copied as is, not shared; field i goes to column i+1 because column 0 holds the
    // sort key.
    columns[EventColumns::DateTime] = fields[0].toString();
    for (size_t i = 1; i < fields.size(); ++i) columns[i + 1] = shared.Take(fields[i]);
    columns[EventColumns::SortKey] = EventTime::SortKeyOfText(columns[EventColumns::DateTime]);
    return columns;
}

// A line of code page 1252 in Unicode; a line of ASCII alone (most lines) the quick way.
QString cp1252Line(QByteArrayView line) {
    // Latin-1 and code page 1252 agree on ASCII bytes, so such lines skip the table conversion.
    const bool ascii =
        std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? QString::fromLatin1(line) : Cp1252ToUnicode(line.toByteArray());
}

bool allAscii(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Decoded a piece at a time, so that a large file is never held twice; a piece never ends inside a
// character (before a continuation byte).
bool validUtf8(const QByteArray& bytes) {
    constexpr qsizetype kPiece = 1 << 16;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = std::min(at + kPiece, bytes.size());
        // The cut moves back while it falls on a continuation byte (10xxxxxx), so the stateless
        // decoder never sees a character split across pieces, which it would report as an error; a
        // piece keeps at least one byte, so the loop always advances.
        while (end < bytes.size() && end > at + 1 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80)
            --end;
        // The decoded text is discarded; only hasError matters.
        const QString piece = utf8.decode(QByteArrayView(bytes.constData() + at, end - at));
        if (utf8.hasError())
            return false;
        at = end;
    }
    return true;
}

// Text a character code page 1252 has no byte for (written as "?" there).
bool fitsCp1252(const QString& text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return Cp1252ToUnicode(UnicodeToCp1252(text)) == text;
    return true;
}

}  // namespace

bool HistoryFileIsUtf8(const QByteArray& bytes) {
    // Pure ASCII reads the same either way and stays code page 1252.
    return !allAscii(bytes) && validUtf8(bytes);
}

HistoryFileLines ReadHistoryFile(const QString& path) {
    HistoryFileLines result;
    QByteArray bytes;
    if ((result.failure = readBytes(path, bytes)))
        return result;
    const bool utf8 = HistoryFileIsUtf8(bytes);
    // Every kept line follows a newline, so this reserve holds them all.
    result.lines.reserve(size_t(bytes.count('\n')));
    SharedTexts shared;
    // Line by line, the header (the first line) left out.
    qsizetype start = bytes.indexOf('\n');
    while (start >= 0 && start < bytes.size()) {
        ++start;
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end;
        if (end < 0)
            end = bytes.size();
        // Both CR LF and LF endings are taken; a line that was only CR ends up empty and is
        // skipped.
        if (end > start && bytes[end - 1] == '\r')
            --end;
        if (end > start) {
            const QByteArrayView line(bytes.constData() + start, end - start);
            result.lines.push_back(columnsOf(utf8 ? QString::fromUtf8(line) : cp1252Line(line), shared));
        }
        // next is -1 after the last line; after a final newline start reaches the end of the
        // bytes; either ends the loop.
        start = next;
    }
    return result;
}

std::optional<HistoryFailure> LoadHistoryFile(const QString& path, EventTableModel& list) {
    // Cleared first, so a failed read leaves the list empty; Clear keeps the sort column and
    // order, so Append puts the file's lines in the list's current order.
    list.Clear();
    HistoryFileLines read = ReadHistoryFile(path);
    if (read.failure)
        return read.failure;
    list.Append(std::move(read.lines));
    return std::nullopt;
}

QByteArray HistoryFileBytes(const EventTableModel& list) {
    const QStringList titles = list.Titles().mid(0, EventColumns::Fields);
    // One encoding for the whole file, header included, matching ReadHistoryFile's single decision
    // per file.
    const bool cp1252 = HistoryListFitsCp1252(list);
    const auto encode = [cp1252](const QString& line) {
        return cp1252 ? UnicodeToCp1252(line) : line.toUtf8();
    };
    QByteArray bytes = encode(titles.join('\t')) + "\r\n";
    for (int row = 0; row < list.Count(); ++row) {
        const EventRow::Columns& c = list.Row(row).columns;
        bytes += encode(QStringList(c.begin() + 1, c.end()).join('\t'));
        bytes += "\r\n";
    }
    return bytes;
}

bool HistoryListFitsCp1252(const EventTableModel& list) {
    const QStringList titles = list.Titles();
    if (!std::all_of(titles.begin(), titles.end(), fitsCp1252))
        return false;
    for (int row = 0; row < list.Count(); ++row) {
        const EventRow::Columns& c = list.Row(row).columns;
        // Column 0 is never written, so only titles and columns 1-6 are checked.
        if (!std::all_of(c.begin() + 1, c.end(), fitsCp1252))
            return false;
    }
    return true;
}

std::optional<HistoryFailure> SaveHistoryFile(const QString& path, const EventTableModel& list) {
    const AtomicFileWriter::Failure failure = AtomicFileWriter::WriteFile(path, HistoryFileBytes(list));
    if (!failure.Failed())
        return std::nullopt;
    // The writer's own path is reported when it gives one, else the target path.
    const QString file = failure.path.isEmpty() ? path : failure.path;
    if (failure.kind == AtomicFileWriter::Failure::Kind::System)
        return HistoryFailure::FromErrno(failure.error, file, false);
    return HistoryFailure::Other(file, failure.description);
}
