#pragma once

#include <QString>
#include <cstdint>

enum LogModeConstants : uint8_t {
    eLogModeNone = 0,
    eLogModeDebug = 1,       // recorded only: no file, comments go nowhere
    eLogModeFileNew = 2,     // the file is created or emptied
    eLogModeFileAppend = 3,  // comments are added at the end of the file
};

// A log file of comment lines (UTF-8, each ended by "\n", written at once). A creatable class: each
// object has its own file. Failures of OpenFile, Comment and Rewind raise a RunTimeError with the
// library's title as its source and the file's name in its description (75 for an empty name, else
// the numbers of FileError), unless NoRaiseError is set.
class LogFileClass {
public:
    LogFileClass() = default;
    ~LogFileClass();
    LogFileClass(const LogFileClass&) = delete;
    LogFileClass& operator=(const LogFileClass&) = delete;

    bool NoRaiseError() const { return noRaiseError_; }
    void SetNoRaiseError(bool value) { noRaiseError_ = value; }
    LogModeConstants Mode() const { return mode_; }
    QString LogPath() const { return logPath_; }
    bool Opened() const { return fd_ >= 0; }

    // Closes any open file first. A null logPath means the path opened last. eLogModeDebug and
    // eLogModeNone open nothing (the mode is recorded); the file modes open the file and, on success,
    // record the mode and the path. On failure the state stays "none".
    void OpenFile(const QString& logPath = QString(), LogModeConstants logMode = eLogModeFileNew);
    // Writes the comment and a line end, in the file modes only.
    void Comment(const QString& commentString = QString());
    // Empties the file this object opened and goes on writing at its start. The file is reached
    // through the object's own handle, never by its name: a file put in its place meanwhile is left
    // alone. Nothing happens when no file is open.
    void Rewind();
    // Closes the file and resets the state (no file, mode none).
    void CloseFile();

private:
    void Raise(int error, const QString& path) const;

    bool noRaiseError_ = false;
    LogModeConstants mode_ = eLogModeNone;
    QString logPath_;
    int fd_ = -1;
};
