#include "CliLink.h"

#include <cmath>
#include <limits>

#include "CliError.h"
#include "DemoConfigFile.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "NumberText.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilSimulator.h"

namespace {

// Where the ports come from when neither --device nor --simulate is given.
struct PortChoice {
    int16_t number = 1;
    QString device;  // empty: the number's own device
    int32_t baud = 9600;
};

// The integer value of an ini setting, as the program reads its port and speed; a value that is no
// number or does not fit reads as 0, which the port then refuses with a clear error.
template <class Int>
Int iniInteger(const QString& key, Int fallback) {
    const double value =
        std::trunc(ReadLeadingNumber(GetIniParam("Communication", key, QString::number(fallback))));
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        return 0;
    return static_cast<Int>(value);
}

// The ini file's port number, its device when "Device<n>" names one, and the speed.
PortChoice portFromSettings() {
    PortChoice choice;
    choice.number = iniInteger<int16_t>("Port", choice.number);
    choice.baud = iniInteger<int32_t>("Bauds", choice.baud);
    choice.device = GetIniParam("Communication", QString("Device%1").arg(choice.number), "");
    return choice;
}

QString describeError(const std::exception& e) {
    return QString("%1 (error %2)").arg(QString::fromStdString(e.what())).arg(ErrorNumberOf(e));
}

std::unique_ptr<VigilSimulator> startSimulator(const GlobalOptions& options, QString& device) {
    try {
        auto simulator = std::make_unique<VigilSimulator>(SimulatedUnitOptions(options));
        device = QString::fromStdString(simulator->StartPty());
        return simulator;
    } catch (const std::exception& e) {
        throw CliError(CliExit::IoErr, QString("cannot start the simulated unit: %1").arg(e.what()));
    }
}

}  // namespace

VigilSimulator::Options SimulatedUnitOptions(const GlobalOptions& options) {
    VigilSimulator::Options sim;
    sim.unit = options.unit;
    // The simulated unit holds the demo site's configuration when it is there.
    sim.configFile = DemoConfigFile().toStdString();
    sim.demoConfiguration = sim.configFile.empty();
    return sim;
}

CliLink::CliLink(const GlobalOptions& options) {
    PortChoice port = portFromSettings();
    if (options.simulate) {
        simulator_ = startSimulator(options, port.device);
        port.number = 1;
    } else if (!options.device.isEmpty()) {
        port.device = options.device;
        port.number = 1;
    }
    if (options.baud)
        port.baud = *options.baud;

    link_ = std::make_unique<TavoComCtrl>();
    QString device = port.device;
    try {
        if (!port.device.isEmpty())
            link_->Port().setDevicePath(port.number, port.device.toStdString());
        device = QString::fromStdString(link_->Port().devicePath(port.number));
        link_->setCommPort(port.number);
        link_->setCommBauds(port.baud);
        link_->setMaxRetry(options.retries);
        link_->setTimeOut(options.timeoutMs);
        link_->setPortOpen(true);
    } catch (const std::exception& e) {
        const QString where = device.isEmpty() ? QString("serial port %1 (no device)").arg(port.number)
                                               : QString("serial port %1 (%2)").arg(port.number).arg(device);
        throw CliError(
            CliExit::IoErr,
            QString("cannot open %1 at %2 baud: %3").arg(where).arg(port.baud).arg(describeError(e)));
    }
}

CliLink::~CliLink() = default;
