/*
 * Picks and caches the folder that holds the program's data files, and seeds it with the installed
 * databases. Path chooses once under the mutex from CurrentInputs and keeps that result until
 * SetOverride or Reset clears the cache. Choose takes, in order, the override, TAVO_DATA_DIR, the
 * program folder when writable, then the XDG data folder. Only the XDG branch creates and seeds
 * its folder while choosing. A folder named by the override or the environment is seeded by
 * SeedChosenFolderIfEmpty, and only when it is empty.
 */
#include "DataDirectory.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "AtomicFileWriter.h"

namespace {

std::mutex& choiceMutex() {
    static std::mutex m;
    return m;
}
QString& overrideDir() {
    static QString dir;
    return dir;
}
QString& chosenDir() {
    static QString dir;
    return dir;
}

bool isWritableDirectory(const QString& dir) {
    // The folder must be both writable and searchable (W_OK | X_OK) for files to be created in it.
    return !dir.isEmpty() && QFileInfo(dir).isDir() &&
           ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

QString programDirectory() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the folder of the running executable comes from the
    // /proc/self/exe link.
    return QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath();
}

// Copies each database the folder lacks from the first installed folder that has it; an existing
// file is left as it is, also one that appears while we copy. The copy is written whole or not at all
// and gets the permissions of a new file (writable for its owner: the settings are updated).
void seed(const QString& dir, const QStringList& installedDirs) {
    for (const QString& name : DataDirectory::SeededFiles()) {
        const QString target = dir + '/' + name;
        // A file already present is never replaced, so settings the user has changed survive every
        // seeding.
        if (QFileInfo::exists(target))
            continue;
        for (const QString& source : installedDirs) {
            QFile from(source + '/' + name);
            if (!QFileInfo(from).isFile())
                continue;
            if (from.open(QIODevice::ReadOnly))
                (void)AtomicFileWriter::WriteFile(target, from.readAll(), AtomicFileWriter::Existing::Keep);
            break;
        }
    }
}

}  // namespace

const QStringList& DataDirectory::SeededFiles() {
    static const QStringList files{"tavo1.dat", "tavo2.dat"};
    return files;
}

void DataDirectory::SetOverride(const QString& directory) {
    std::lock_guard lock(choiceMutex());
    overrideDir() = directory;
    // Clearing the cache makes the next Path choose again with the new override.
    chosenDir().clear();
}

void DataDirectory::Reset() {
    std::lock_guard lock(choiceMutex());
    chosenDir().clear();
}

QString DataDirectory::Path() {
    std::lock_guard lock(choiceMutex());
    // Choose never returns an empty path, so each choice is made only once until the cache is
    // cleared.
    if (chosenDir().isEmpty())
        chosenDir() = Choose(CurrentInputs());
    return chosenDir();
}

QString DataDirectory::FilePath(const QString& fileName) {
    return Path() + '/' + fileName;
}

DataDirectory::Inputs DataDirectory::CurrentInputs() {
    Inputs inputs;
    inputs.overrideDir = overrideDir();
    inputs.environmentDir = qEnvironmentVariable("TAVO_DATA_DIR");
    inputs.programDir = programDirectory();
    inputs.programDirWritable = isWritableDirectory(inputs.programDir);
    inputs.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    inputs.home = QDir::homePath();
    // The installed copies are looked up in the program folder first, then in ../share/tavo beside
    // it: /usr/bin gives /usr/share/tavo.
    inputs.installedDirs = {inputs.programDir, QDir::cleanPath(inputs.programDir + "/../share/tavo")};
    return inputs;
}

bool DataDirectory::SeedIfEmpty(const QString& dir, const QStringList& installedDirs) {
    const QDir folder(dir);
    // Hidden entries count here, so a folder that holds only a dotfile is left unseeded and the
    // call returns false.
    if (folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        return false;
    if (!QDir().mkpath(dir))
        return false;
    seed(dir, installedDirs);
    return true;
}

bool DataDirectory::SeedChosenFolderIfEmpty() {
    const Inputs inputs = CurrentInputs();
    // Only a folder the user named is seeded here; the XDG folder is seeded when Choose picks it.
    if (inputs.overrideDir.isEmpty() && inputs.environmentDir.isEmpty())
        return false;
    return SeedIfEmpty(Path(), inputs.installedDirs);
}

QString DataDirectory::Choose(const Inputs& inputs) {
    // A relative override resolves against the current working directory at the moment of choice.
    if (!inputs.overrideDir.isEmpty())
        return QDir::cleanPath(QDir(inputs.overrideDir).absolutePath());
    if (!inputs.environmentDir.isEmpty())
        return QDir::cleanPath(QDir(inputs.environmentDir).absolutePath());
    if (inputs.programDirWritable)
        return QDir::cleanPath(inputs.programDir);

    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    const QString base =
        QDir::isAbsolutePath(inputs.xdgDataHome) ? inputs.xdgDataHome : inputs.home + "/.local/share";
    const QString dir = QDir::cleanPath(base + "/tavo");
    QDir().mkpath(dir);
    // This runs on every choice of the XDG folder, but only the databases still missing are
    // copied.
    seed(dir, inputs.installedDirs);
    return dir;
}
