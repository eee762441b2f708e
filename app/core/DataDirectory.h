#pragma once

#include <QString>
#include <QStringList>

// The folder that holds the program's data files: tavo1.dat (texts), tavo2.dat (settings) and
// tavo.ini, shared by the program and tavo-cli. In order of choice:
//   1. the folder given with --data-dir (SetOverride) or in the environment variable TAVO_DATA_DIR;
//   2. the program's own folder, when it is writable (a portable copy, the build tree);
//   3. $XDG_DATA_HOME/tavo (~/.local/share/tavo when XDG_DATA_HOME is not set), created when needed
//      and seeded with the installed databases that it does not hold yet; a file already there is
//      never overwritten.
// The choice is made at the first call of Path() and kept for the run.
class DataDirectory {
public:
    // The folder of --data-dir; an empty text forgets it. Call before the first Path().
    static void SetOverride(const QString& directory);

    static QString Path();
    // Path() + "/" + fileName.
    static QString FilePath(const QString& fileName);

    // Forgets the choice, so the next Path() chooses again (the tests change the environment).
    static void Reset();

    // Everything the choice depends on, for Choose.
    struct Inputs {
        QString overrideDir;     // --data-dir
        QString environmentDir;  // TAVO_DATA_DIR
        QString programDir;      // the folder of the running program
        bool programDirWritable = false;
        QString xdgDataHome;        // XDG_DATA_HOME
        QString home;               // HOME
        QStringList installedDirs;  // where the installed databases are looked for, in order
    };
    // Makes the choice above from the inputs, seeding the per-user folder when it is chosen.
    static QString Choose(const Inputs& inputs);
    // The inputs of this process.
    static Inputs CurrentInputs();

    // The databases copied into a new per-user folder.
    static const QStringList& SeededFiles();

    // The program (not tavo-cli, whose scripts want a plain failure) gives a folder chosen with
    // --data-dir or TAVO_DATA_DIR that does not exist or holds nothing the installed databases, so a
    // new folder works at once; a folder that holds anything is left as it is. True when it seeded.
    static bool SeedIfEmpty(const QString& dir, const QStringList& installedDirs);
    // SeedIfEmpty on the chosen folder when it was chosen with the option or the environment.
    static bool SeedChosenFolderIfEmpty();
};
