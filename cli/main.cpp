#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "TavoCli.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const int status = RunTavoCli(app.arguments().mid(1), out, err, in);
    out.flush();
    err.flush();
    return status;
}
