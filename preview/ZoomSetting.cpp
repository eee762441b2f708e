/*
 * Reads and writes the viewer's zoom flag as "1" or "0" in an INI settings file under the user's
 * configuration folder.
 */
#include "ZoomSetting.h"

#include <QSettings>
#include <QStandardPaths>

namespace ZoomSetting {

namespace {
constexpr const char* kKey = "Preview/Zoom";
}

QString FilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tavo/OrlanPreview.conf");
}

bool Read() {
    const QSettings settings(FilePath(), QSettings::IniFormat);
    // A missing or non-numeric value reads as 0, which is false.
    return settings.value(kKey, QStringLiteral("0")).toString().trimmed().toInt() != 0;
}

void Write(bool zoomed) {
    QSettings settings(FilePath(), QSettings::IniFormat);
    settings.setValue(kKey, zoomed ? QStringLiteral("1") : QStringLiteral("0"));
    // Flushes immediately so other hosts read the new value.
    settings.sync();
}

}  // namespace ZoomSetting
