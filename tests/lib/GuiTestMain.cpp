// Entry point of the library's window tests: one QApplication (offscreen platform, set by the test
// helper) for every test of the executable.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
