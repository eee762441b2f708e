/*
 * Reads and writes the "Port", "Bauds" and "Device<n>" keys of the "Communication" section through
 * the ini helpers. The readers pass their fallback as the default text, so an absent key is parsed
 * from that text like a stored one.
 */
#include "CommunicationSettings.h"

#include <QRegularExpression>
#include <QStringList>
#include <limits>

#include "IniFile.h"
#include "IniNumber.h"
#include "IniParam.h"

namespace {
const QString kSection = QStringLiteral("Communication");
}

namespace CommunicationSettings {

int16_t ReadPort(int16_t fallback) {
    // The bounds given are those of int16_t, so the narrowing cast never changes a value that
    // IniInteger lets through.
    return int16_t(IniInteger(GetIniParam(kSection, "Port", QString::number(fallback)),
                              std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t ReadBauds(int32_t fallback) {
    return int32_t(IniInteger(GetIniParam(kSection, "Bauds", QString::number(fallback)),
                              std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void WritePort(int16_t port) {
    SetIniParam(kSection, "Port", QString::number(port));
}

void WriteBauds(int32_t bauds) {
    SetIniParam(kSection, "Bauds", QString::number(bauds));
}

std::map<int, QString> ReadDevices() {
    // The match ignores case and needs digits only after "Device": "device3" counts, while
    // "Device" and "Device3a" do not.
    static const QRegularExpression deviceKey(R"(^Device(\d+)$)", QRegularExpression::CaseInsensitiveOption);
    QStringList keys;
    IniParamInstance().GetPrivateParamsList(keys, kSection, IniFileName());
    std::map<int, QString> devices;
    for (const QString& key : keys) {
        const QRegularExpressionMatch match = deviceKey.match(key);
        bool ok = false;
        const int port = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
        // A number too large for int fails toInt and is skipped, and so is port 0. "Device03" and
        // "Device3" both map to 3, and the later key in the list wins.
        if (ok && port >= 1)
            devices[port] = GetIniParam(kSection, key, "");
    }
    return devices;
}

}  // namespace CommunicationSettings
