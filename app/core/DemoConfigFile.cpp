/*
 * Returns the first installed data folder, searched in order, that holds a demo.cfg file, or an
 * empty path.
 */
#include "DemoConfigFile.h"

#include <QFileInfo>

#include "DataDirectory.h"

QString DemoConfigFile() {
    for (const QString& dir : DataDirectory::CurrentInputs().installedDirs) {
        const QString path = dir + "/demo.cfg";
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}
