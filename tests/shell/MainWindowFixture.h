#pragma once

// The fixture of the main-window tests: a private data directory holding copies of the delivered
// databases and user guide, every box the program shows recorded (and answered from a script), the
// modal windows answered by a ModalDriver, and main windows made on a scripted serial port or on the
// simulated unit.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "ErrorHandling.h"
#include "MessageBoxes.h"
#include "ModalDriver.h"
#include "ReportRecorder.h"
#include "UserMessage.h"
#include "wMain.h"

class SerialPort;

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dataPath(const QString& name) const;
    // The delivered file of that name in the build's program folder.
    static QString deliveredPath(const QString& name);
    static QByteArray fileBytes(const QString& path);

    // A window on a scripted serial port: port 1 has a device, no other number has; the unit is silent.
    std::unique_ptr<wMain> makeWindow();
    std::unique_ptr<wMain> makeWindow(std::unique_ptr<SerialPort> port);

    // Expectations of the modal windows.
    void expectLogin(const QString& password);
    void expectLoginCancelled();
    void expectFirstRunLanguage();

    // Load() with the language known (no first-run question) and the login answered with `password`.
    bool loadLoggedIn(wMain& window, const QString& password = QString());

    // What the user was told and asked, in order of appearance.
    std::vector<UserMessage> messages;
    std::vector<MsgBoxRequest> questions;
    std::vector<InputBoxRequest> inputs;
    std::vector<FileBoxRequest> fileBoxes;
    ReportRecorder errorRecorder;  // every error report of the test
    std::vector<ErrorReport>& errors = errorRecorder.reports;

    // Answers given in turn; a question without a scripted answer gets its default button, an input or
    // file box without one is cancelled.
    std::deque<MsgAnswer> questionAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;

    std::unique_ptr<ModalDriver> modals;
    std::unique_ptr<QTemporaryDir> dataDir;

private:
    UserMessageSink previousMessageSink_;
    MsgBoxHandler previousMsgBox_;
    InputBoxHandler previousInputBox_;
    FileBoxHandler previousFileBox_;
};
