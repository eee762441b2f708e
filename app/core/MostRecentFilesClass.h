#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The list of the configuration files used last, most recent first. This class holds the list and
// its rules; the main window shows it as the items mnuFileMRU(1..n) at the end of its File menu and
// redraws them whenever the list changes (setChangedHandler).
//
// Each entry is the full text kept for it (its Tag: a path, possibly followed by ParamSep and
// parameters) and the shortened caption shown for it. Positions are 1-based, 1 being the most recent.
// The ini file keeps the list in section "MRU", keys "1" (most recent) to "n".
class MostRecentFilesClass {
public:
    struct Entry {
        QString caption;
        QString tag;
    };

    MostRecentFilesClass();

    int16_t MaxRecent() const { return maxRecent_; }
    void setMaxRecent(int16_t count) { maxRecent_ = count; }
    QString ParamSep() const { return paramSep_; }
    void setParamSep(const QString& separator) { paramSep_ = separator; }
    // Shown when an entry's file is missing; "*" stands for the entry.
    QString ErrorMsg() const { return errorMsg_; }
    void setErrorMsg(const QString& message) { errorMsg_ = message; }

    // Puts the entry at the top. An entry already listed (compared without regard to case) moves to
    // the top with its old caption and takes the new text; otherwise the entry is added and, when the
    // list is full, the oldest one falls off.
    void Add(const QString& entry);
    // Rebuilds the list from the ini file (keys MaxRecent down to 1, each added in turn).
    void Load(const QString& iniFile);
    // Writes the list to the ini file in place of its "MRU" section.
    void Save(const QString& iniFile) const;
    // Tells the user the entry's file is missing (ErrorMsg) and removes the entry.
    void Delete(int index);

    int Count() const { return int(entries_.size()); }
    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry at a position 1..Count().
    const Entry& At(int index) const { return entries_.at(size_t(index - 1)); }
    // The file an entry names: the whole entry when a file of that name exists, otherwise its part
    // before the first ParamSep.
    QString PathOf(const QString& entry) const;

    // The caption of an entry: shortened (Shorten) and cut at the first ParamSep unless the whole
    // entry names an existing file.
    QString CaptionOf(const QString& entry) const;
    // The middle folders of a long path replaced by "...": with L the length, b the position of the
    // last separator before position L - 20 and a the position of the first separator at or after
    // position 4 (1-based), the first a characters, "..." and everything from b on, when a < b. The
    // separator is "\" for a path that holds one, "/" otherwise.
    static QString Shorten(const QString& entry);

    // Called after every change of the list.
    void setChangedHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed() const;

    int16_t maxRecent_ = 5;
    QString paramSep_ = QStringLiteral(",");
    QString errorMsg_;
    std::vector<Entry> entries_;
    std::function<void()> changed_;
};
