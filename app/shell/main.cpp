// tavo [--simulate] [--device PATH] [--data-dir DIR]
//
// The Tavo program: configures and supervises a Vigil central unit on a serial line. --simulate starts
// a simulated unit inside the program, on a pseudo-terminal, with the demonstration configuration and
// events, and points the link at it; --device gives the serial device of this run; --data-dir the
// folder of the databases and the ini file.
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <memory>

#include "DataDirectory.h"
#include "QtMessageBoxes.h"
#include "ToolbarImages.h"
#include "SimulatedUnit.h"
#include "wMain.h"

namespace {

constexpr int kUsageError = 64;

int usageError(const QString& why) {
    QTextStream(stderr) << "tavo: " << why << "\nUsage: tavo [--simulate] [--device PATH] [--data-dir DIR]"
                        << Qt::endl;
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName("Tavo");
    QCommandLineParser parser;
    parser.setApplicationDescription("Configures and supervises a Vigil central unit over a serial line.");
    const QCommandLineOption help({"h", "help"}, "Displays this help.");
    const QCommandLineOption simulate("simulate", "Work with a simulated central unit inside the program.");
    const QCommandLineOption device("device", "Serial device of the central unit for this run.", "PATH");
    const QCommandLineOption dataDir("data-dir", "Folder of the databases and of tavo.ini.", "DIR");
    parser.addOptions({help, simulate, device, dataDir});

    // The command line is checked before the windowing system is reached: --help needs no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        QTextStream(stdout) << parser.helpText().replace("<executable_name>", "tavo");
        return 0;
    }
    if (parser.isSet(simulate) && parser.isSet(device))
        return usageError("--simulate and --device exclude each other");
    if (!parser.positionalArguments().isEmpty())
        return usageError("unexpected argument " + parser.positionalArguments().first());

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("TAVO");
    if (parser.isSet(dataDir))
        DataDirectory::SetOverride(parser.value(dataDir));
    InstallQtMessageBoxes();
    ToolbarImages::ChooseIconTheme();

    QString devicePath = parser.value(device);
    std::unique_ptr<SimulatedUnit> simulator;
    if (parser.isSet(simulate)) {
        try {
            simulator = std::make_unique<SimulatedUnit>();
            devicePath = simulator->Device();
        } catch (const std::exception& e) {
            QTextStream(stderr) << "tavo: cannot start the simulated unit: " << e.what() << Qt::endl;
            return 1;
        }
    }

    wMain window;
    if (!devicePath.isEmpty())
        window.setDeviceOverride(devicePath);
    if (!window.Load())
        return 1;
    return app.exec();
}
