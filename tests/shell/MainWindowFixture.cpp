/*
 * Each main-window test runs in a temporary data directory holding copies of the delivered
 * databases and help file, and the stores are pointed at it. Every message, question, input and
 * file box of the program goes to a recording handler that answers from the scripted queues. The
 * handlers in place before are kept and put back in TearDown, and each test gets its own
 * ModalDriver for the modal windows. The store override is set only after CloseStores, so no store
 * stays open on the previous folder.
 */
#include "MainWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>

#include "DataDirectory.h"
#include "Global.h"
#include "QtMessageBoxes.h"
#include "ScriptedSerialPort.h"
#include "TavoComCtrl.h"

void MainWindowFixture::SetUp() {
    dataDir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dataDir->isValid());
    // An ASSERT in a void function returns from SetUp, and the test body is then skipped.
    for (const char* name : {"tavo1.dat", "tavo2.dat", "tavo-help.html"})
        ASSERT_TRUE(QFile::copy(deliveredPath(name), dataPath(name))) << name;
    CloseStores();
    DataDirectory::SetOverride(dataDir->path());
    DataDirectory::Reset();

    previousMessageSink_ =
        SetUserMessageSink([this](QWidget*, const UserMessage& m) { messages.push_back(m); });
    // OK-only boxes are passed on to ShowMessage, so they land in messages through the sink
    // installed just above rather than in questions. Each other question takes the next scripted
    // answer, or its default button once the queue is empty.
    previousMsgBox_ = SetMsgBoxHandler([this](const MsgBoxRequest& request) {
        if (request.buttons == MsgButtons::OkOnly) {
            ShowMessage(nullptr, request.text, QtIcon(request.icon));
            return MsgAnswer::Ok;
        }
        questions.push_back(request);
        if (questionAnswers.empty())
            return request.defaultAnswer;
        const MsgAnswer answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    });
    // An empty queue answers nullopt, so the input box acts as if cancelled. A scripted nullopt
    // does the same on purpose.
    previousInputBox_ = SetInputBoxHandler([this](const InputBoxRequest& request) -> std::optional<QString> {
        inputs.push_back(request);
        if (inputAnswers.empty())
            return std::nullopt;
        const std::optional<QString> answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    });
    // With no scripted answer, the file box returns an empty path, which the program treats as a
    // cancelled file box.
    previousFileBox_ = SetFileBoxHandler([this](const FileBoxRequest& request) {
        fileBoxes.push_back(request);
        if (fileAnswers.empty())
            return QString();
        const QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    });
    errors.clear();
    modals = std::make_unique<ModalDriver>();
}

void MainWindowFixture::TearDown() {
    // A modal window that opened without an expectation fails the test, and its names are listed
    // in the failure. The driver is dropped before the handlers are restored.
    EXPECT_TRUE(modals->unexpected.isEmpty()) << modals->unexpected.join(", ").toStdString();
    modals.reset();
    SetUserMessageSink(previousMessageSink_);
    SetMsgBoxHandler(previousMsgBox_);
    SetInputBoxHandler(previousInputBox_);
    SetFileBoxHandler(previousFileBox_);
    CloseStores();
    DataDirectory::SetOverride(QString());
    DataDirectory::Reset();
    // The temporary folder goes only after the stores are closed and no longer point at it.
    dataDir.reset();
}

QString MainWindowFixture::dataPath(const QString& name) const {
    return QDir(dataDir->path()).filePath(name);
}

QString MainWindowFixture::deliveredPath(const QString& name) {
    return QDir(QStringLiteral(TAVO_BIN_DIR)).filePath(name);
}

QByteArray MainWindowFixture::fileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<wMain> MainWindowFixture::makeWindow() {
    auto port = std::make_unique<ScriptedSerialPort>();
    // Only the device "scripted:1" is present, so port 1 opens and any other port number finds no
    // device.
    port->setPresentDevices({"scripted:1"});
    return makeWindow(std::move(port));
}

std::unique_ptr<wMain> MainWindowFixture::makeWindow(std::unique_ptr<SerialPort> port) {
    return std::make_unique<wMain>(std::make_unique<TavoComCtrl>(std::move(port)));
}

void MainWindowFixture::expectLogin(const QString& password) {
    // The password is captured by value, because the expectation runs later, inside Load.
    modals->expect("wSplash", [password](QWidget* splash) {
        splash->findChild<QLineEdit*>("txtPassword")->setText(password);
        splash->findChild<QPushButton*>("cmdBoutons_1")->click();
    });
}

void MainWindowFixture::expectLoginCancelled() {
    modals->expect("wSplash",
                   [](QWidget* splash) { splash->findChild<QPushButton*>("cmdBoutons_0")->click(); });
}

void MainWindowFixture::expectFirstRunLanguage() {
    modals->expect("wConfigPc",
                   [](QWidget* settings) { settings->findChild<QPushButton*>("cmdButtons_1")->click(); });
}

// English is set only when no language is stored, so a language a test put there before is kept.
// allDone is a non-fatal check, and Load's result is returned even when the splash expectation was
// not met.
bool MainWindowFixture::loadLoggedIn(wMain& window, const QString& password) {
    if (GetIniParam("General", "Language", "").isEmpty())
        SetIniParam("General", "Language", "English");
    expectLogin(password);
    const bool loaded = window.Load();
    EXPECT_TRUE(modals->allDone());
    return loaded;
}
