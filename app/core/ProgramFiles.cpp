#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

#include "DataDirectory.h"

QString ProgramFile(const QString& name, ProgramFileSearch search) {
    if (name.isEmpty())
        return {};
    const DataDirectory::Inputs inputs = DataDirectory::CurrentInputs();
    const bool chosen = !inputs.overrideDir.isEmpty() || !inputs.environmentDir.isEmpty();
    QStringList folders{DataDirectory::Path()};
    if (!chosen || search == ProgramFileSearch::DataDirectoryThenInstalled)
        folders << inputs.installedDirs;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
