#pragma once

#include <QImage>
#include <QString>

// The company printed on the first page of the configuration report: the factory settings 20 (name)
// and 21 (address, lines separated by CR LF), and the logo named by setting 22, a picture kept by its
// bare name in the data directory.
struct CompanyIdentity {
    QString name;
    QString address;
    QImage logo;  // null when there is none

    // From the settings database and the data directory. A logo name that is not a bare file name, a
    // file that is missing or that is not a picture leave the logo out.
    static CompanyIdentity FromSettings();
    // The logo of that name in `directory`, under the same rules; a null picture otherwise.
    static QImage LoadLogo(const QString& name, const QString& directory);
};
