#pragma once

// Helpers of the window tests: a private data directory with copies of the delivered databases, and
// user messages and beeps recorded instead of shown or sounded.

#include <QAbstractButton>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <vector>

#include "UserMessage.h"

// A click on an option or check box lands on its indicator (the widget may be wider than its text).
inline void ClickOption(QAbstractButton* option) {
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(4, option->height() / 2));
}

struct MessageRecorder {
    std::vector<UserMessage> messages;
    UserMessageSink previous =
        SetUserMessageSink([this](QWidget*, const UserMessage& m) { messages.push_back(m); });
    ~MessageRecorder() { SetUserMessageSink(previous); }
};

struct BeepCounter {
    int beeps = 0;
    std::function<void()> previous = SetBeepSink([this] { ++beeps; });
    ~BeepCounter() { SetBeepSink(previous); }
};

// For its life the stores work in a fresh folder holding copies of the delivered tavo1.dat and
// tavo2.dat (and no ini file); then the folder in use before comes back.
class PrivateDataDirectory {
public:
    PrivateDataDirectory();
    ~PrivateDataDirectory();
    PrivateDataDirectory(const PrivateDataDirectory&) = delete;
    PrivateDataDirectory& operator=(const PrivateDataDirectory&) = delete;

    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString previous_;
};
