/*
 * Forwards each ini access to the shared IniParam instance, with the data directory's tavo.ini as
 * the file.
 */
#include "IniFile.h"

#include "DataDirectory.h"
#include "IniParam.h"

// The name is resolved on every call, so after DataDirectory::Reset the next access follows the
// new choice.
QString IniFileName() {
    return DataDirectory::FilePath(QStringLiteral("tavo.ini"));
}

QString GetIniParam(const QString& section, const QString& key, const QString& defaultValue) {
    return IniParamInstance().GetPrivateParam(section, key, defaultValue, IniFileName());
}

void SetIniParam(const QString& section, const QString& key, const QString& value) {
    IniParamInstance().SetPrivateParam(section, key, value, IniFileName());
}

void SetIniParams(const QString& section, const QList<std::pair<QString, QString>>& items) {
    IniParamInstance().SetPrivateParams(section, items, IniFileName());
}

void DelIniSection(const QString& section) {
    IniParamInstance().DelPrivateSection(section, IniFileName());
}
