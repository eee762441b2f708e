// main_window_screenshot FILE [LANGUAGE [QUESTION_FILE]]
//
// Draws the main window as a newcomer sees it after reading the simulated unit and saves the picture
// to FILE (PNG). Runs on any Qt platform, the offscreen one included (scripts/screenshot.sh): a
// private data directory with the delivered databases, the simulated unit on a pseudo-terminal, the
// delivered empty password typed in the login window, unit 1 chosen, the configuration read through
// the menu. LANGUAGE is the session's language as the PC settings name it ("English", "Français").
// QUESTION_FILE receives the question before a write to the unit, after a library text and a module
// type were changed; the question is answered No, so nothing is written.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "DataDirectory.h"
#include "Global.h"
#include "MessageBoxes.h"
#include "ModalDriver.h"
#include "QtMessageBoxes.h"
#include "TavoSession.h"
#include "ToolbarImages.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"
#include "wMain.h"

namespace {

QString delivered(const QString& name) {
    return QDir(QStringLiteral(TAVO_BIN_DIR)).filePath(name);
}

int fail(const QString& why) {
    QTextStream(stderr) << "main_window_screenshot: " << why << Qt::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tavo");
    ToolbarImages::ChooseIconTheme();
    if (argc < 2 || argc > 4)
        return fail("usage: main_window_screenshot FILE [LANGUAGE [QUESTION_FILE]]");
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString language = argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("English");

    QTemporaryDir dataDir;
    for (const char* name : {"tavo1.dat", "tavo2.dat"})
        if (!QFile::copy(delivered(name), QDir(dataDir.path()).filePath(name)))
            return fail(QString("no ") + name);
    DataDirectory::SetOverride(dataDir.path());

    VigilSimulator::Options options;
    options.configFile = delivered("demo.cfg").toStdString();
    VigilSimulator simulator(options);
    SetIniParam("General", "Language", language);
    SetIniParam("Communication", "Port", "1");
    SetIniParam("Communication", "Device1", QString::fromStdString(simulator.StartPty()));

    SetInputBoxHandler([](const InputBoxRequest&) { return std::optional<QString>("1"); });
    ModalDriver modals;
    modals.expect("wSplash",
                  [](QWidget* splash) { splash->findChild<QPushButton*>("cmdBoutons_1")->click(); });

    wMain window;
    if (!window.Load())
        return fail("the login did not go through");
    window.showNormal();
    window.resize(1024, 640);
    window.MenuItem("mnuVigilRead")->trigger();
    if (window.PanelText("Prompt") != "Vigil")
        return fail("the configuration was not read");
    QApplication::processEvents();

    if (!window.grab().save(output, "PNG"))
        return fail("cannot write " + output);

    if (argc == 4) {
        const QString questionFile = QString::fromLocal8Bit(argv[3]);
        InstallQtMessageBoxes();
        bool drawn = false;
        // The question is a real modal box: drawn once it shows, then answered No (its Escape).
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            drawn = box->grab().save(questionFile, "PNG");
            box->reject();
        });
        watcher.start(50);
        window.Session().Configuration().setTexteStandard(
            0, window.Session().Configuration().TexteStandard(0) + " 2");
        window.Session().Configuration().setModuleType(39, 4);
        window.Session().ConfigurationEdited();
        window.MenuItem("mnuVigilWrite")->trigger();
        watcher.stop();
        if (!drawn)
            return fail("cannot write " + questionFile);
        QTextStream(stdout) << questionFile << Qt::endl;
    }
    simulator.Stop();
    QTextStream(stdout) << output << Qt::endl;
    return 0;
}
