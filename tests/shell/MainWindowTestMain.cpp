// Entry point of the main-window tests: one QApplication (offscreen platform, set by the test helper)
// for every test of the executable. Each test makes its own data directory (MainWindowFixture).
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tavo");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
