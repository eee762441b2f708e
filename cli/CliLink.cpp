/*
 * Builds and opens the serial link of one run. It reads the ini port and speed, optionally starts
 * the in-process simulated unit and takes its device, and lets --baud replace the ini speed. It
 * then configures a new TavoComCtrl and opens its port. Each stage wraps its failures in a
 * CliError whose status tells a settings problem (78) from an input/output problem (74), and the
 * message names the port, the device and the speed.
 */
#include "CliLink.h"

#include "CliError.h"
#include "CommunicationSettings.h"
#include "ErrorHandling.h"
#include "LinkSetup.h"
#include "SerialPort.h"
#include "SimulatedUnit.h"
#include "TavoComCtrl.h"

namespace {

QString describeError(const std::exception& e) {
    // The number from ErrorNumberOf is appended, so the message carries both the text and the
    // code.
    return QString("%1 (error %2)").arg(QString::fromStdString(e.what())).arg(ErrorNumberOf(e));
}

std::unique_ptr<SimulatedUnit> startSimulator(const GlobalOptions& options) {
    try {
        return std::make_unique<SimulatedUnit>(options.unit);
    } catch (const std::exception& e) {
        throw CliError(CliExit::IoErr, QString("cannot start the simulated unit: %1").arg(e.what()));
    }
}

// The ini file's port and speed; a value that cannot be held is a bad setting.
struct PortSettings {
    int16_t port;
    int32_t baud;
};
PortSettings readPortSettings() {
    // Any exception from either settings read becomes a Config error, whatever its cause.
    try {
        return {CommunicationSettings::ReadPort(), CommunicationSettings::ReadBauds()};
    } catch (const std::exception& e) {
        throw CliError(
            CliExit::Config,
            QString("bad port or speed in the ini file's section Communication: %1").arg(describeError(e)));
    }
}

}  // namespace

CliLink::CliLink(const GlobalOptions& options) {
    PortSettings settings = readPortSettings();
    QString deviceOfThisRun = options.device;
    // The simulator starts before the devices are applied because its pseudo-terminal replaces the
    // device of this run. The parser refuses --simulate together with --device.
    if (options.simulate) {
        simulator_ = startSimulator(options);
        deviceOfThisRun = simulator_->Device();
    }
    // Only the speed is overridden; the ini file's port number is kept.
    if (options.baud)
        settings.baud = *options.baud;

    link_ = std::make_unique<TavoComCtrl>();
    QString device;
    try {
        ApplyPortDevices(*link_, CommunicationSettings::ReadDevices(), settings.port, deviceOfThisRun);
        // The device path is looked up only for port numbers from 1, and only so an error message
        // can name it.
        if (settings.port >= 1)
            device = QString::fromStdString(link_->Port().devicePath(settings.port));
        link_->setCommPort(settings.port);
        link_->setCommBauds(settings.baud);
        link_->setMaxRetry(options.retries);
        link_->setTimeOut(options.timeoutMs);
        // The port opens last, after the port number, speed, attempts and time-out are set.
        link_->setPortOpen(true);
    } catch (const std::exception& e) {
        // A failure before the path was found reads, for example, "cannot open serial port 2 (no
        // device) at 9600 baud: ...".
        const QString where = device.isEmpty()
                                  ? QString("serial port %1 (no device)").arg(settings.port)
                                  : QString("serial port %1 (%2)").arg(settings.port).arg(device);
        throw CliError(
            CliExit::IoErr,
            QString("cannot open %1 at %2 baud: %3").arg(where).arg(settings.baud).arg(describeError(e)));
    }
}

CliLink::~CliLink() = default;
