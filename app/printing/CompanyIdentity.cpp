/*
 * Reads the company name, address and logo name from the settings and loads the logo from the data
 * directory.
 */
#include "CompanyIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include "DataDirectory.h"
#include "Global.h"

CompanyIdentity CompanyIdentity::FromSettings() {
    CompanyIdentity identity;
    identity.name = GetConfig("20");
    identity.address = GetConfig("21");
    identity.logo = LoadLogo(GetConfig("22"), DataDirectory::Path());
    return identity;
}

QImage CompanyIdentity::LoadLogo(const QString& name, const QString& directory) {
    const QString bare = name.trimmed();
    // Only bare names are opened, so the path stays inside directory: "../x.png" and "a\\b.png"
    // are both refused.
    if (bare.isEmpty() || bare == "." || bare == ".." || bare.contains('/') || bare.contains('\\'))
        return {};
    const QFileInfo file(QDir(directory).filePath(bare));
    if (!file.isFile())
        return {};
    QImageReader reader(file.filePath());
    // Applies the orientation stored in the picture's metadata.
    reader.setAutoTransform(true);
    return reader.read();
}
