#pragma once

#include <QString>

// The company logo (settings tag 22): a picture kept in the data directory and named in the settings
// by its bare name. The rules, for the factory settings and for tavo-cli alike:
//   - only a picture is taken: PNG, JPEG or BMP, known by its first bytes, whatever its name says;
//   - its name may not be one of the program's own files: tavo1.dat, tavo2.dat, tavo.ini, the user
//     guide (tavo-help.html), a history file (*.his), a hidden file; nor the name of a file of the
//     data directory that is not a picture (a program, a configuration, a folder) or is a symbolic
//     link;
//   - a picture chosen in another folder is copied into the data directory under its own name, only
//     when the settings are applied, through the atomic writer; replacing a different file of that
//     name needs the user's consent; a picture already there, or the same bytes, is not copied;
//   - only the bare name is stored.
class LogoFile {
public:
    enum class Verdict {
        Accepted,
        NotFound,  // no such file (or not a regular file)
        NotAPicture,
        ProgramFile,  // the name is taken by one of the program's files, or is no file name
    };

    // What taking a file as the logo involves.
    struct Plan {
        Verdict verdict = Verdict::Accepted;
        QString name;    // the bare name to store; "" for no logo
        QString source;  // the file to copy, when `copy`
        bool copy = false;
        bool replacesOther = false;  // the copy replaces a different picture of that name
    };

    // A file chosen anywhere (an absolute path or one relative to the current folder). "" means no
    // logo at all.
    static Plan Choose(const QString& path, const QString& dataDirectory);
    // A bare name typed for a file that must already be in the data directory. "" means no logo.
    static Plan Named(const QString& name, const QString& dataDirectory);

    // Copies plan.source into the data directory under plan.name, whole or not at all (the library's
    // AtomicFileWriter), when the plan says so. Raises RunTimeError (53 source not found, 70 permission
    // denied, 61 disk full, 75 other) on failure; the data directory is then as it was.
    static void Install(const Plan& plan, const QString& dataDirectory);

    // PNG, JPEG or BMP by the file's first bytes.
    static bool IsPicture(const QString& path);
    // One of the names the logo may not take (see above), without looking at the data directory.
    static bool IsProgramFileName(const QString& name);

    // The text number of the message that tells the user why a file is refused (0 for Accepted).
    static int RefusalText(Verdict verdict);
    // The same in a few English words, for tavo-cli.
    static QString RefusalReason(Verdict verdict);
};
