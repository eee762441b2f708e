// Entry point of the print settings tests: fonts need a QGuiApplication (offscreen platform), and no
// printer is installed unless a test names some.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "PrinterDevices.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    PrinterDevices::SetPrinterListSource([] { return QStringList(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
