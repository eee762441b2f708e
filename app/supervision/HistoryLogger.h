#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "EventRecord.h"
#include "HistoryFailure.h"

// The history files of the events the PC receives: one text file per day, month or year of the
// event's own date, in one folder. A file is text in code page 1252 with CR LF line ends: a header
// line (the titles of the six columns joined by tabs), then one event line per event, in the order
// the events were processed.
//
// The logger works by passes (one pass per reading of the unit's buffer): WriteLineToLog keeps the
// lines of the file they belong to, and they are appended when the pass moves on to another file and
// when it ends (CloseLog): the file is opened for appending (created when missing, given the header
// when empty, given the missing CR LF when its last line was cut short), the lines written in one go,
// flushed to the disk, and the file closed. A line counts as written only once its file has been
// flushed; lines whose file failed count as not written.
class HistoryLogger {
public:
    // `directory`: the folder of the files; `period`: 0 a file per day, 1 per month, 2 per year;
    // `header`: the header line, without its line end.
    HistoryLogger(QString directory, int period, QString header);

    // The file of an event of that time: the folder, then the date as "yyyymmdd", "yyyymm" or "yyyy"
    // by period, then ".his". "" when the period is not 0, 1 or 2.
    QString CurrentFileName(int64_t eventTime) const;

    // Adds a line to the pass, to the file of the record's time.
    void WriteLineToLog(const EventRecord& record, const QString& line);

    struct PassOutcome {
        std::vector<bool> written;              // each line of the pass, in the order given
        std::optional<HistoryFailure> failure;  // the first failure of the pass
        bool AllWritten() const;
    };
    // Ends the pass.
    PassOutcome CloseLog();

    // The file the last line went to ("" before the first).
    QString LastFileName() const { return lastFile_; }

    const QString& Directory() const { return directory_; }
    int Period() const { return period_; }

private:
    void flush();

    QString directory_;
    int period_;
    QByteArray header_;
    QString lastFile_;
    QByteArray pending_;       // the lines kept for lastFile_
    size_t pendingFirst_ = 0;  // index in the pass of the first kept line
    PassOutcome pass_;
};

// Appends `lines` (already encoded, each with its CR LF) to the file at `path`, as described above.
std::optional<HistoryFailure> AppendToHistoryFile(const QString& path, const QByteArray& header,
                                                  const QByteArray& lines);
