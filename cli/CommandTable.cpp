#include "CliCommand.h"
#include "LinkCommands.h"

// The command table of tavo-cli. A new command joins by adding its rows here (its own file holds the
// functions); the parser and the runner need no change.
const std::vector<CliCommand>& CliCommands() {
    static const std::vector<CliCommand> table = [] {
        std::vector<CliCommand> rows = LinkCommands();

        // Configuration image: read-config FILE, write-config FILE, new-config FILE, dump-config FILE.
        // (configuration transfer and file format; add their rows here)

        // Settings database: settings set-password LEVEL | get TAG | set TAG VALUE.
        // (RunSettingsCommand of SettingsCommand.h; add its row here)

        // Supervision: unit-history [FILE], monitor [--ticks N] [--history-dir DIR] [--period 0/1/2].
        // (add their rows here)

        return rows;
    }();
    return table;
}

const CliCommand* FindCliCommand(const QString& name) {
    for (const CliCommand& command : CliCommands())
        if (command.name == name)
            return &command;
    return nullptr;
}
