/*
 * Pinned devices are applied first, so the device of this run overrides them for port 1 and the
 * chosen port; port numbers below 1 are skipped.
 */
#include "LinkSetup.h"

#include "SerialPort.h"
#include "TavoComCtrl.h"

void ApplyPortDevices(TavoComCtrl& link, const std::map<int, QString>& pinned, int chosenPort,
                      const QString& deviceOfThisRun) {
    for (const auto& [port, device] : pinned)
        if (port >= 1)
            link.Port().setDevicePath(port, device.toStdString());
    if (deviceOfThisRun.isEmpty())
        return;
    for (int port : {1, chosenPort})
        if (port >= 1)
            link.Port().setDevicePath(port, deviceOfThisRun.toStdString());
}
