// Entry point of the print menu tests: one QApplication (offscreen platform, set by the test helper),
// and no printer installed, so that the print settings offer the PDF device alone.
#include <gtest/gtest.h>

#include <QApplication>

#include "PrinterDevices.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tavo");
    PrinterDevices::SetPrinterListSource([] { return QStringList(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
