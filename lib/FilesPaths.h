#pragma once

#include <QString>

class QWidget;

// File and directory names: splitting a path into directory, name, title and extension, making one
// path relative to another, asking the user for a file or a directory, making a temporary file.
// FilesPathsInstance() is the one instance the process shares.
//
// Two forms of path are understood. A path that holds a "\" is in the backslash form: "\" separates
// its parts and it may begin with a drive ("C:") or with "\\" (a network share). A path that holds "/"
// and no "\" is a path of this system: "/" plays the role of "\" and there are no drives, the root "/"
// plays the drive's part. A path with neither is a bare name and splits the same way in both forms.
class FilesPaths {
public:
    // Asks for a file: the open dialog (the file must exist) or, with bSave, the save dialog (which asks
    // before an existing file is overwritten); in both the folder must exist. sFilter is
    // "description|pattern|description|pattern..." (patterns separated by ";"); nFilterIndex (1-based, 0
    // for the first) selects a filter and receives the one chosen. With bMulti several files may be
    // chosen: one file gives its path, several give their folder and their names, each after a NUL.
    // "" when the user cancels.
    QString GetFileName(QWidget* hwndParent, const QString& sFilter, bool bSave = false, bool bMulti = false,
                        const QString& sFileName = QString(), const QString& sInitDir = QString(),
                        const QString& sDialogTitle = QString(), int* nFilterIndex = nullptr);

    // Creates a new empty file "~XXuuuu.TMP" in Path, or in the system's temporary folder when Path is
    // empty, and returns its full name: "~" and the first two characters of this program's name make
    // the first three characters, then four hexadecimal digits that make the name unique. The name is
    // in upper case; the folder part is given as it is (folder names are case-sensitive here). A null
    // string when no such file can be created.
    QString GetTempFileName(const QString& Path = QString());

    // sAbsPath expressed relative to the directory sRefPath ("C:\data\cfg" and "C:\data\his\2004" give
    // "..\his\2004"; "/data/cfg" and "/data/his/2004" give "../his/2004"). sAbsPath comes back
    // unchanged when the two paths lie on different drives or roots, are of different forms, or differ
    // already in their first directory below the root. Otherwise one trailing separator is removed from
    // sAbsPath, in the caller's variable too, before the paths are compared element by element. Path
    // elements compare without regard to case in the backslash form and exactly in this system's form.
    QString RelPath(const QString& sRefPath, QString& sAbsPath);

    // The path without one trailing separator.
    QString DeleteLastSlash(const QString& sPath);

    // Asks for a directory: the prompt (cut to 1024 characters) above a browser of directories only,
    // opening on sPath (the current directory when empty), the selected path shown below. The chosen
    // directory, or a null string when the user cancels. SansReseau asks for local folders only; the
    // browser here shows the local file system alone (mounted network shares are ordinary folders of
    // it), so both values behave the same.
    QString ChooseDirectory(QWidget* frmSrc, const QString& sPrompt, const QString& sPath,
                            bool SansReseau = false);

    // Everything before the last separator ("" when there is none): C:\a\b.txt gives C:\a.
    QString GetDirectoryFromPath(const QString& sPath);
    // Everything after the last separator (the whole path when there is none).
    QString GetFilenameFromPath(const QString& sPath);
    // Everything before the last "." anywhere in the path, directory included (C:\dir.old\name gives
    // C:\dir); the whole path when there is none.
    QString GetFileTitle(const QString& sPath);
    // Everything after the last "."; "" when there is none.
    QString GetFileExt(const QString& sPath);
};

FilesPaths& FilesPathsInstance();
