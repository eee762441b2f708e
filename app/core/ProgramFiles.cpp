/*
 * Finds a shipped file by name, trying the data directory first and then each installed folder in
 * the order DataDirectory lists them; the first regular file found wins.
 */
#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

#include "DataDirectory.h"

QString ProgramFile(const QString& name) {
    if (name.isEmpty())
        return {};
    const QStringList folders =
        QStringList{DataDirectory::Path()} + DataDirectory::CurrentInputs().installedDirs;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
