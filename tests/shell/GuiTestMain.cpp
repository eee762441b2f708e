// Entry point of the window tests: one QApplication (offscreen platform, set by the test helper) for
// every test of the executable.
#include <gtest/gtest.h>

#include <QApplication>

#include "MessageBoxes.h"
#include "QtMessageBoxes.h"
#include "UserMessage.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TAVO");
    // Plain messages reach the recorded user messages; questions take their default answer.
    SetMsgBoxHandler([](const MsgBoxRequest& request) {
        if (request.buttons == MsgButtons::OkOnly)
            ShowMessage(nullptr, request.text, QtIcon(request.icon));
        return request.defaultAnswer;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
