// The startup of the main window: the load handler's steps and the login.
#include <QApplication>
#include <QMenu>
#include <QTextStream>

#include "CommunicationSettings.h"
#include "ConfigTransfer.h"
#include "ErrorHandling.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "IniNumber.h"
#include "LinkSetup.h"
#include "MainMenuLayout.h"
#include "MessageBoxes.h"
#include "MostRecentFilesClass.h"
#include "Passwords.h"
#include "QtLanguage.h"
#include "RunTimeError.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "VigilMemClass.h"
#include "wConfigPc.h"
#include "wMain.h"
#include "wSplash.h"

namespace {

const QString kLoadWhere = QStringLiteral("wMain.MDIForm_Load");

}  // namespace

void wMain::setDeviceOverride(const QString& devicePath) {
    deviceOverride_ = devicePath;
}

bool wMain::Load() {
    // 1. The text database.
    QString reason;
    if (!OpenTextDatabase(&reason)) {
        // No text database, no texts: this one message is the program's own.
        const QString message =
            QString("Cannot open the Data file.\n\n%1\n%2").arg(TextDatabasePath(), reason);
        QTextStream(stderr) << "tavo: " << message << Qt::endl;
        MsgBox(message, MsgIcon::Critical);
        return false;
    }
    // The transfers name their phases in the user's language.
    ConfigTransfer::SetPhaseNames([](int number) { return GetText(QString::number(number)); });
    bool loggedIn = true;
    // 2. to 8.: language, recent files, prompt, texts, pictures, show.
    runStartupStep([&] { SetCurrentLanguage(GeneralSettings::ReadLanguage()); }, {});
    runStartupStep([&] { ApplyQtLanguage(); }, {});
    runStartupStep([&] { GetText("0"); }, {});
    runStartupStep(
        [&] {
            session_->RecentFiles().setMaxRecent(9);
            session_->RecentFiles().Load(IniFileName());
        },
        {});
    runStartupStep([&] { setPanelText("Prompt", GetText("1001")); }, {});
    runStartupStep([&] { Nationality(); }, {});
    runStartupStep([&] { showToolbarPictures(); }, {});
    runStartupStep([&] { showPlaced(); }, {});
    // 9. The language question of the first run.
    runStartupStep([&] { askLanguageAtFirstRun(); }, {});
    // 10. to 13.: the serial port from the ini file.
    runStartupStep([&] { applyIniDevices(); }, {});
    TavoComCtrl& link = session_->Link();
    int requestedPort = 0;
    runStartupStep(
        [&] {
            requestedPort = portFellBack_ ? 1 : CommunicationSettings::ReadPort(link.CommPort());
            link.setCommPort(int16_t(requestedPort));
        },
        [&] { return requestedPort; });
    runStartupStep([&] { link.setCommBauds(CommunicationSettings::ReadBauds(link.CommBauds())); },
                   [&] { return int(link.CommPort()); });
    runStartupStep([&] { link.setMaxRetry(3); }, {});
    runStartupStep([&] { link.setPortOpen(true); }, [&] { return int(link.CommPort()); });
    // 14. The login.
    runStartupStep([&] { loggedIn = Login(); }, {});
    if (!loggedIn) {
        closingWithoutQuestions_ = true;
        close();
        return false;
    }
    // 15. An empty configuration image.
    runStartupStep([&] { session_->ReplaceConfiguration(VigilMemClass(&session_->Link())); }, {});
    // 16. The configuration preview, when it was open at the end of the last run.
    runStartupStep(
        [&] {
            if (GeneralSettings::ReadPreviewOpen() && !IsNotBuiltYet("mnuFilePreview"))
                tbrTools_ButtonClick("mnuFilePreview");
        },
        {});
    return true;
}

// Runs one startup step. A serial port error 8002 (invalid port number) for a port number above 2 or
// below 1 sets the port number to 1 and runs the step again, once (the ini's number is not read again);
// every other error is reported and the startup goes on with the next step.
void wMain::runStartupStep(const std::function<void()>& step, const std::function<int()>& portInQuestion) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            step();
            return;
        } catch (const RunTimeError& e) {
            const int port = portInQuestion ? portInQuestion() : int(session_->Link().CommPort());
            if (e.number() == ErrNo::PortInvalid && attempt == 0 && (port > 2 || port < 1)) {
                portFellBack_ = true;
                TrappedCall(kLoadWhere, [&] { session_->Link().setCommPort(1); });
                continue;
            }
            ReportError(kLoadWhere, e.number(), ErrorDetailOf(e));
            return;
        } catch (const std::exception& e) {
            ReportError(kLoadWhere, ErrorNumberOf(e), ErrorDetailOf(e));
            return;
        }
    }
}

// The devices of the port numbers, as tavo-cli finds them too (LinkSetup.h).
void wMain::applyIniDevices() {
    ApplyPortDevices(session_->Link(), CommunicationSettings::ReadDevices(),
                     CommunicationSettings::ReadPort(session_->Link().CommPort()), deviceOverride_);
}

void wMain::askLanguageAtFirstRun() {
    if (!GeneralSettings::ReadLanguage().isEmpty())
        return;
    wConfigPc settings(session_->Link(), this);
    settings.SetFirstRunForm();
    settings.exec();
}

// The login: the typed password decides the reachable menus. False when the login window was closed
// without OK.
bool wMain::Login() {
    QAction* config = items_.value("mnuConfig");
    QAction* factory = items_.value("mnuConfigUsine");
    for (;;) {
        // 1. Everything reachable again (also after a wrong password).
        setMenuEnable(true);
        config->setVisible(true);
        factory->setVisible(false);
        buttons_.value("mnuConfigGest")->setVisible(true);
        buttons_.value("mnuConfigPc")->setVisible(true);
        // 2. and 3.
        wSplash splash(this);
        splash.ShowLogin();
        if (!splash.mbOk)
            return false;
        const QString password = splash.Password();
        // 4. to 11.
        if (PasswordMatches(10, password)) {
            factory->setVisible(true);
            break;
        }
        factory->setVisible(false);
        if (PasswordMatches(11, password) || PasswordMatches(14, password))
            break;
        config->setVisible(false);
        buttons_.value("mnuConfigGest")->setVisible(false);
        buttons_.value("mnuConfigPc")->setVisible(false);
        if (PasswordMatches(12, password))
            break;
        setMenuEnable(false);
        for (const char* item : {"mnuFile", "mnuFileQuit", "mnuHelp", "mnuHelpAbout"})
            setMenuEnable(item, true);
        if (PasswordMatches(13, password))
            break;
        if (password.isEmpty())
            break;
        MsgBox(GetText("10104"), MsgIcon::Critical);
    }
    // 12. At every level the event-transmission option alone decides about mnuTrans.
    setMenuEnable("mnuTrans", IniInteger(GetConfig("30"), INT32_MIN, INT32_MAX) != 0);
    return true;
}
