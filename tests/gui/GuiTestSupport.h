#pragma once

// Helpers of the window tests: user messages and beeps are recorded instead of shown or sounded.

#include <QAbstractButton>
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
