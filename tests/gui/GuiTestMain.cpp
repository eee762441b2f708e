// Entry point of the window tests: one QApplication (offscreen platform, set by the test helper) for
// every test of the executable, and a private data directory for the tests that do not make their own.
#include <gtest/gtest.h>

#include <QApplication>

#include "GuiTestSupport.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("TAVO");
    ::testing::InitGoogleTest(&argc, argv);
    PrivateDataDirectory data;
    return RUN_ALL_TESTS();
}
