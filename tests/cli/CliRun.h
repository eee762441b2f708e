#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "TavoCli.h"

// One in-process run of tavo-cli with its output and errors captured.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

inline CliRun RunCli(const QStringList& args, LinkOpener opener = {}, const QString& input = {}) {
    CliRun run;
    QString inText = input;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    QTextStream in(&inText);
    run.status = RunTavoCli(args, out, err, in, std::move(opener));
    return run;
}
