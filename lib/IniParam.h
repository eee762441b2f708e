#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <mutex>
#include <utility>

// Private parameter (ini) files: sections of "key=value" lines that an application keeps beside it.
// Every call names the file by its full path; the object holds no state of its own. One shared
// instance serves the whole process: IniParamInstance().
//
// Section and key names compare without regard to case; values are read trimmed of blanks. The file
// is UTF-8; a file that is not valid UTF-8 (written in code page 1252 by an older program) is read as
// code page 1252 and becomes UTF-8 at its next change. CRLF and LF files are both read and keep their line
// ending on rewrite (a new file gets LF). A change rewrites the file through AtomicFileWriter (a
// temporary file in the same folder, flushed to disk and renamed over the old one; links followed,
// permissions kept, a target that is not a regular file left alone) and keeps every line it does not
// touch: comments, blank lines, unrelated sections and the order of the file. A call that changes
// nothing does not write. No method reports an error: a missing or unreadable file reads as empty, a
// failed write is silent.
class IniParam {
public:
    // The value of sItem in sTopic, or sDefaut when the file, the section or the key is missing. As
    // with the system's 1024-character buffer, the value (or the default) is cut to 1023 characters
    // and at its first NUL, then trimmed of spaces. A key present with an empty value gives "".
    QString GetPrivateParam(const QString& sTopic, const QString& sItem, const QString& sDefaut,
                            const QString& sIniFileName);
    // Writes sItem=sValue, creating the file, the section and the key as needed. A line break in the
    // value is written as a space; a section or key name that cannot stand on its line (empty, a line
    // break, "]" in a section, "=" in a key, a key starting with "[" or ";") is not written.
    void SetPrivateParam(const QString& sTopic, const QString& sItem, const QString& sValue,
                         const QString& sIniFileName);
    // SetPrivateParam for several keys of one section, in one rewrite of the file (a window's
    // placement writes ten keys at once).
    void SetPrivateParams(const QString& sTopic, const QList<std::pair<QString, QString>>& items,
                          const QString& sIniFileName);
    void DelPrivateParam(const QString& sTopic, const QString& sItem, const QString& sIniFileName);
    void DelPrivateSection(const QString& sTopic, const QString& sIniFileName);
    // Puts the key names of sTopic in file order into sTab (indices 0 to n - 1, earlier contents beyond
    // them dropped) and returns n. As with the system's 4096-character list (names separated by NUL,
    // ended by an empty name), names that do not fit whole are left out. sTab is untouched when the
    // section holds no key.
    int16_t GetPrivateParamsList(QStringList& sTab, const QString& sTopic, const QString& sIniFileName);

private:
    std::mutex mutex_;  // one read-modify-write at a time within the process
};

IniParam& IniParamInstance();
