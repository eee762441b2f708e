/*
 * Implements FilesPaths' path splitting, relative paths, file and directory dialogs and temporary
 * files. Each path function first tells the form from the separators (IsPosixForm), and that
 * choice sets both the separator and whether elements compare with case. RelPath builds element
 * lists with FillElements, which keeps the root as a first element of its own. It then drops the
 * common leading elements and turns each remaining reference element into "..". GetFileName passes
 * the filter text through the FileDialogSetup helpers and shows a FileDialog subclass that checks
 * the target folder when saving.
 */
#include "FilesPaths.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <cerrno>

#include "DirectoryDialog.h"
#include "FileDialogSetup.h"
#include "StrToKclass.h"
#include "StringArray.h"

namespace {

constexpr qsizetype kPromptBuffer = 1024;
// The number of distinct four-hex-digit suffixes, 0000 to FFFF.
constexpr int kUniqueNames = 0x10000;

// Any "\" makes a path the backslash form even when it also holds "/". A bare name with neither
// separator also counts as the backslash form.
bool IsPosixForm(const QString& path) {
    return !path.contains(u'\\') && path.contains(u'/');
}

QChar SeparatorOf(const QString& path) {
    return IsPosixForm(path) ? QChar(u'/') : QChar(u'\\');
}

Qt::CaseSensitivity ElementCase(const QString& path) {
    return IsPosixForm(path) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// The root of a path: its leading separators (at most two: "\\" of a share, "\" or "/").
QString RootOf(const QString& path, QChar sep) {
    // For "\\srv\share" this takes two characters. For "C:\x" it takes none, so the drive stays
    // the first token.
    qsizetype n = 0;
    while (n < 2 && n < path.size() && path[n] == sep) ++n;
    return path.left(n);
}

// Cuts text at every separator, stopping at the first empty token. A tokenizer of its own, so that the
// process's shared one keeps its state.
QStringList Tokens(const QString& text, QChar sep) {
    QStringList tokens;
    StrToKclass tokenizer;
    for (QString t = tokenizer.Strtok(text, QString(sep)); !t.isEmpty();
         t = tokenizer.Strtok(QString(), QString(sep)))
        tokens.append(t);
    return tokens;
}

// The path's elements: its root when it has one, then its parts.
void FillElements(StringArray& elements, const QString& path, QChar sep) {
    const QString root = RootOf(path, sep);
    if (!root.isEmpty())
        elements.Add(root);
    // "/data/cfg" with "/" gives "/", "data", "cfg"; "C:\data\cfg" with "\" gives "C:", "data",
    // "cfg".
    for (const QString& t : Tokens(path.mid(root.size()), sep)) elements.Add(t);
}

// The first directory below the root: from the fourth character of a path with a drive ("C:\"), the
// third of a share ("\\"), the second of a rooted path of this system ("/").
QString FirstDirectory(const QString& path, QChar sep) {
    // The default of 3 skips "C:\". For "\\srv\share" the root is two characters, so the first
    // token is "srv"; for "/data/cfg" it is "data".
    qsizetype start = 3;
    if (path.startsWith(QString(2, sep)) || sep == u'/')
        start = RootOf(path, sep).size();
    return Tokens(path.mid(start), sep).value(0);
}

// Two backslash paths agree when their first two characters match without case ("C:" and "c:").
// Two paths of this system's form need both to start with "/".
bool SameRoot(const QString& ref, const QString& abs) {
    if (IsPosixForm(ref) != IsPosixForm(abs))
        return false;
    if (IsPosixForm(ref))
        return ref.startsWith(u'/') && abs.startsWith(u'/');
    return ref.left(2).compare(abs.left(2), Qt::CaseInsensitive) == 0;
}

QString ProgramName() {
    return QString::fromLocal8Bit(program_invocation_short_name);
}

// A save dialog that also refuses a file in a folder that does not exist.
class FileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // Runs on OK before the dialog closes. Returning without calling the base class keeps the
    // dialog open, so the user can change the name.
    void accept() override {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !files.isEmpty() &&
            !QFileInfo(files.first()).absoluteDir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("The folder %1 does not exist.")
                                     .arg(QDir::toNativeSeparators(QFileInfo(files.first()).absolutePath())));
            return;
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString FilesPaths::GetFileName(QWidget* hwndParent, const QString& sFilter, bool bSave, bool bMulti,
                                const QString& sFileName, const QString& sInitDir,
                                const QString& sDialogTitle, int* nFilterIndex) {
    FileDialog dialog(hwndParent, sDialogTitle, sInitDir);
    dialog.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (bSave) {
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setFileMode(bMulti ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    const QStringList filters = NameFiltersFromPairs(sFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterToSelect cannot return -1 here, because the list is not empty.
        dialog.selectNameFilter(
            filters[FilterToSelect(nFilterIndex ? *nFilterIndex : 0, int(filters.size()))]);
    }
    if (!sFileName.isEmpty())
        dialog.selectFile(sFileName);
    // Cancel gives an empty but non-null string, unlike the null strings of GetTempFileName and
    // ChooseDirectory.
    if (dialog.exec() != QDialog::Accepted)
        return QStringLiteral("");
    const QString chosen = JoinSelection(dialog.selectedFiles());
    if (nFilterIndex && !filters.isEmpty())
        *nFilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return chosen;
}

QString FilesPaths::GetTempFileName(const QString& Path) {
    QString folder = Path.isEmpty() ? QDir::tempPath() : Path;
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // A program named "tavo" gives "~TA". A one-letter name gives only two characters.
    const QString prefix = (u'~' + ProgramName()).left(3).toUpper();
    // Starting at a random suffix and wrapping around tries each of the 65536 names at most once.
    const int first = int(QRandomGenerator::global()->bounded(kUniqueNames));
    for (int n = 0; n < kUniqueNames; ++n) {
        const int unique = (first + n) % kUniqueNames;
        // The number is padded to four hex digits (42 gives "002A"), and toUpper touches only this
        // suffix, never the folder.
        const QString name =
            folder + prefix + QStringLiteral("%1.TMP").arg(unique, 4, 16, QChar(u'0')).toUpper();
        QFile file(name);
        // NewOnly fails when the name already exists, so an existing file is never opened or
        // truncated.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        // The open failed for a reason other than a taken name, so the search stops instead of
        // trying more names.
        if (!QFileInfo::exists(name))
            return QString();
    }
    return QString();
}

QString FilesPaths::RelPath(const QString& sRefPath, QString& sAbsPath) {
    if (!SameRoot(sRefPath, sAbsPath))
        return sAbsPath;
    const QChar sep = SeparatorOf(sRefPath);
    const Qt::CaseSensitivity cs = ElementCase(sRefPath);
    if (FirstDirectory(sRefPath, sep).compare(FirstDirectory(sAbsPath, sep), cs) != 0)
        return sAbsPath;

    const QString ref = DeleteLastSlash(sRefPath);
    sAbsPath = DeleteLastSlash(sAbsPath);
    StringArray refElements;
    StringArray absElements;
    FillElements(refElements, ref, sep);
    FillElements(absElements, sAbsPath, sep);
    // ["/","data","cfg"] and ["/","data","his","2004"] both lose "/" and "data". That leaves one
    // ".." plus "his" and "2004", which gives "../his/2004".
    while (refElements.Count() > 0 && absElements.Count() > 0 &&
           refElements.Item(0).compare(absElements.Item(0), cs) == 0) {
        refElements.Delete(0);
        absElements.Delete(0);
    }
    QString result;
    for (int32_t i = 0; i < refElements.Count(); ++i) result += QStringLiteral("..") + sep;
    for (int32_t i = 0; i < absElements.Count(); ++i) result += absElements.Item(i) + sep;
    // Equal paths leave both lists empty, and the result is "".
    if (result.endsWith(sep))
        result.chop(1);
    return result;
}

QString FilesPaths::DeleteLastSlash(const QString& sPath) {
    // Only one separator goes, so "C:\a\\" gives "C:\a\", and "/" alone becomes "".
    return sPath.endsWith(SeparatorOf(sPath)) ? sPath.chopped(1) : sPath;
}

QString FilesPaths::ChooseDirectory(QWidget* frmSrc, const QString& sPrompt, const QString& sPath,
                                    bool /*SansReseau*/) {
    DirectoryDialog dialog(frmSrc, sPrompt.left(kPromptBuffer),
                           sPath.isEmpty() ? QDir::currentPath() : sPath);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.ChosenDirectory();
}

QString FilesPaths::GetDirectoryFromPath(const QString& sPath) {
    // A bare name holds no separator, so the result is a null string.
    const qsizetype at = sPath.lastIndexOf(SeparatorOf(sPath));
    return at < 0 ? QString() : sPath.left(at);
}

QString FilesPaths::GetFilenameFromPath(const QString& sPath) {
    const qsizetype at = sPath.lastIndexOf(SeparatorOf(sPath));
    return at < 0 ? sPath : sPath.mid(at + 1);
}

QString FilesPaths::GetFileTitle(const QString& sPath) {
    const qsizetype at = sPath.lastIndexOf(u'.');
    return at < 0 ? sPath : sPath.left(at);
}

QString FilesPaths::GetFileExt(const QString& sPath) {
    const qsizetype at = sPath.lastIndexOf(u'.');
    return at < 0 ? QString() : sPath.mid(at + 1);
}

FilesPaths& FilesPathsInstance() {
    // Created on the first call; C++ makes the initialisation of a function-local static
    // thread-safe.
    static FilesPaths instance;
    return instance;
}
