#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CliContext;

// One command of tavo-cli: its name, its synopsis and summary for the help, and the function that
// runs it with the arguments that follow the name. The function returns the exit status; it may
// also throw CliError.
struct CliCommand {
    QString name;
    QString synopsis;  // "read-registers ADDR COUNT"
    QString summary;   // one line for --help
    std::function<int(CliContext&, const QStringList&)> run;
    // The command draws pages or asks the printer layer: tavo-cli then runs on Qt's offscreen
    // graphical platform instead of its core application.
    bool drawsPages = false;
};

// Every command, in the order the help lists them.
const std::vector<CliCommand>& CliCommands();

// The command of that name, or nullptr.
const CliCommand* FindCliCommand(const QString& name);
