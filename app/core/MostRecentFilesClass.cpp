/*
 * Keeps the most-recent file list in memory with the newest at index 0, and loads it from or saves
 * it to the "MRU" section of a given ini file. Add moves or inserts entries and calls the change
 * handler, and Load replays the keys oldest first through Add. Delete reports the missing file and
 * removes the entry. Errors inside Load, Save and Delete are reported by TrappedCall, while those
 * inside Add are shown in a critical message box.
 */
#include "MostRecentFilesClass.h"

#include <QFileInfo>
#include <exception>

#include "Divers.h"
#include "ErrorHandling.h"
#include "IniParam.h"
#include "MessageBoxes.h"
#include "StrToKclass.h"

namespace {

const QString kSection = QStringLiteral("MRU");

}  // namespace

// The "*" in the message is replaced by the entry's text in Delete.
MostRecentFilesClass::MostRecentFilesClass()
    : errorMsg_(QString::fromUtf8("Le fichier \"*\" n'existe plus ou a été déplacé")) {}

void MostRecentFilesClass::changed() const {
    if (changed_)
        changed_();
}

// For "/home/user/projects/tavo/configs/unit1.cfg" (L is 42), the last slash at or before index 20
// is at 19 and the first from index 3 is at 5, giving "/home/.../tavo/configs/unit1.cfg". An entry
// shorter than 22 characters, or whose two separators are not in that order, comes back unchanged.
QString MostRecentFilesClass::Shorten(const QString& entry) {
    const QChar separator = entry.contains('\\') ? QChar('\\') : QChar('/');
    const qsizetype length = entry.size();
    // 0-based: "before position L - 20" is an index below L - 21; "at or after position 4" from index 3.
    const qsizetype lastBefore = length - 22 >= 0 ? entry.lastIndexOf(separator, length - 22) : -1;
    const qsizetype firstAfter = entry.indexOf(separator, 3);
    if (lastBefore < 0 || firstAfter < 0 || firstAfter >= lastBefore)
        return entry;
    return entry.left(firstAfter + 1) + "..." + entry.mid(lastBefore);
}

QString MostRecentFilesClass::PathOf(const QString& entry) const {
    if (QFileInfo::exists(entry))
        return entry;
    // A whole entry that exists as a file wins, so a path that itself contains ParamSep is not
    // cut.
    return StrToKclassInstance().Strtok(entry, paramSep_);
}

QString MostRecentFilesClass::CaptionOf(const QString& entry) const {
    const QString caption = Shorten(entry);
    if (QFileInfo::exists(entry) || paramSep_.isEmpty() || !caption.contains(paramSep_))
        return caption;
    return StrToKclassInstance().Strtok(caption, paramSep_);
}

void MostRecentFilesClass::Add(const QString& entry) {
    try {
        bool found = false;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].tag.compare(entry, Qt::CaseInsensitive) != 0)
                continue;
            const QString caption = entries_[i].caption;
            // Shifts entries 0..i-1 down one place, overwriting the old copy at i, and then puts
            // the entry on top; the loop stops at 1 because j is unsigned.
            for (size_t j = i; j >= 1; --j) entries_[j] = entries_[j - 1];
            entries_[0] = Entry{caption, entry};
            found = true;
        }
        if (!found) {
            // A list limited to zero or fewer entries takes nothing new, and the change handler is
            // not called.
            if (maxRecent_ <= 0)
                return;
            // A full list grows no further, so the shift below drops its last entry.
            if (entries_.size() < size_t(maxRecent_))
                entries_.emplace_back();
            for (size_t j = entries_.size() - 1; j >= 1; --j) entries_[j] = entries_[j - 1];
            entries_[0] = Entry{CaptionOf(entry), entry};
        }
        changed();
    } catch (const std::exception& e) {
        MsgBox(ErrorDescription(ErrorNumberOf(e)), MsgIcon::Critical);
    }
}

void MostRecentFilesClass::Load(const QString& iniFile) {
    TrappedCall("MostRecentFilesClass.Load", [&] {
        // Reading from MaxRecent down to 1 means key "1" is added last and ends on top, which
        // restores the saved order; empty keys are skipped.
        for (int n = maxRecent_; n >= 1; --n) {
            const QString entry =
                IniParamInstance().GetPrivateParam(kSection, QString::number(n), "", iniFile);
            if (!entry.isEmpty())
                Add(entry);
        }
    });
}

void MostRecentFilesClass::Save(const QString& iniFile) const {
    TrappedCall("MostRecentFilesClass.Save", [&] {
        // Clearing the section first removes the keys beyond the current count that a longer list
        // left behind.
        IniParamInstance().DelPrivateSection(kSection, iniFile);
        for (int i = 1; i <= Count(); ++i)
            IniParamInstance().SetPrivateParam(kSection, QString::number(i), At(i).tag, iniFile);
    });
}

void MostRecentFilesClass::Delete(int index) {
    TrappedCall("MostRecentFilesClass.Delete", [&] {
        // At throws for an index outside 1..Count(), and TrappedCall reports that before anything
        // is shown or removed.
        const Entry& gone = At(index);
        MsgBox(DiversInstance().Remplace(errorMsg_, "*", gone.tag), MsgIcon::Critical);
        entries_.erase(entries_.begin() + (index - 1));
        changed();
    });
}
