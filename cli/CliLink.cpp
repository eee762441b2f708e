#include "CliLink.h"

#include "CliError.h"
#include "DemoConfigFile.h"
#include "ErrorHandling.h"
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

PortChoice portFromSettings() {
    PortChoice choice;
    // The ini file's "Communication" keys join here once the program's stores are part of the build.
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
