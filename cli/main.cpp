#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "TavoCli.h"

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // The report commands draw pages: fonts need a graphical application, which needs no display on
    // the offscreen platform.
    std::unique_ptr<QCoreApplication> app;
    if (CommandDrawsPages(arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const int status = RunTavoCli(app->arguments().mid(1), out, err, in);
    out.flush();
    err.flush();
    return status;
}
