// tavo [--simulate] [--device PATH] [--data-dir DIR] [FILE]
// tavo --register-files
//
// The Tavo program: configures and supervises a Vigil central unit on a serial line. --simulate starts
// a simulated unit inside the program, on a pseudo-terminal, with the demonstration configuration and
// events, and points the link at it; --device gives the serial device of this run; --data-dir the
// folder of the databases and the ini file. FILE, a configuration file, is opened once the user has
// logged in. --register-files makes Tavo the program of .cfg and .his files for the current user of
// the desktop (the file manager then opens them with "tavo FILE") and ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <cstdio>
#include <exception>
#include <memory>

#include "DataDirectory.h"
#include "DialogPlacement.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "QtMessageBoxes.h"
#include "RegBase.h"
#include "SimulatedUnit.h"
#include "ToolbarImages.h"
#include "wMain.h"

namespace {

constexpr int kUsageError = 64;

int usageError(const QString& why) {
    QTextStream(stderr) << "tavo: " << why
                        << "\nUsage: tavo [--simulate] [--device PATH] [--data-dir DIR] [FILE]"
                           "\n       tavo --register-files"
                        << Qt::endl;
    return kUsageError;
}

// The description of a file kind in the file manager, in the user's language when the texts can be
// read.
QString fileKindText(const char* number, const char* fallback) {
    QString reason;
    if (!OpenTextDatabase(&reason))
        return fallback;
    SetCurrentLanguage(GeneralSettings::ReadLanguage());
    return GetText(number);
}

int registerFiles() {
    RegBase store;
    const QString program = QCoreApplication::applicationFilePath();
    int status = 0;
    const struct {
        const char* suffix;
        const char* text;
        const char* fallback;
    } kinds[] = {{"cfg", "9001", "Tavo configuration file"}, {"his", "9002", "Tavo event history file"}};
    for (const auto& kind : kinds) {
        if (store.SetRegExtAssociation(program, kind.suffix, "", fileKindText(kind.text, kind.fallback))) {
            QTextStream(stdout) << "." << kind.suffix << " files open with " << program << Qt::endl;
        } else {
            QTextStream(stderr) << "tavo: could not register ." << kind.suffix << " files" << Qt::endl;
            status = 1;
        }
    }
    return status;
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
    const QCommandLineOption registerOption("register-files",
                                            "Open .cfg and .his files with Tavo from the file manager.");
    parser.addOptions({help, simulate, device, dataDir, registerOption});
    parser.addPositionalArgument("FILE", "A configuration file (.cfg) to open.", "[FILE]");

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
    if (parser.positionalArguments().size() > 1)
        return usageError("unexpected argument " + parser.positionalArguments().at(1));
    if (parser.isSet(registerOption)) {
        QCoreApplication app(argc, argv);
        if (parser.isSet(dataDir))
            DataDirectory::SetOverride(parser.value(dataDir));
        return registerFiles();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("TAVO");
    if (parser.isSet(dataDir))
        DataDirectory::SetOverride(parser.value(dataDir));
    DataDirectory::SeedChosenFolderIfEmpty();
    InstallQtMessageBoxes();
    InstallDialogPlacement(app);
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
    if (!parser.positionalArguments().isEmpty())
        window.OpenDocument(parser.positionalArguments().first());
    return app.exec();
}
