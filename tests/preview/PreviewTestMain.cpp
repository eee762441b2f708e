// Entry point of the preview tests: one QApplication on the offscreen platform, the user's
// configuration folder in a temporary folder (the viewer keeps its zoom there), and no printer
// installed unless a test names some.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "PrinterDevices.h"

int main(int argc, char** argv) {
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    PrinterDevices::SetPrinterListSource([] { return QStringList(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
