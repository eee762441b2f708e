#include "CliCommand.h"
#include "ConfigCommands.h"
#include "LinkCommands.h"
#include "ModuleCommands.h"
#include "ModuleSettingsCommand.h"
#include "MonitorCommand.h"
#include "PrintCommands.h"
#include "SettingsCommand.h"
#include "UnitHistoryCommand.h"

// The command table of tavo-cli. A new command joins by adding its rows here (its own file holds the
// functions); the parser and the runner need no change.
const std::vector<CliCommand>& CliCommands() {
    static const std::vector<CliCommand> table = [] {
        std::vector<CliCommand> rows = LinkCommands();

        // Configuration image: read-config FILE, write-config FILE, new-config FILE, dump-config FILE.
        for (CliCommand& row : ConfigCommands()) rows.push_back(std::move(row));

        // Settings database: settings set-password LEVEL | get TAG | set TAG VALUE.
        rows.push_back(SettingsCliCommand());

        // Module communication settings: module-settings MODULE [--slave N] [--speed B] ...
        rows.push_back(ModuleSettingsCliCommand());

        // Supervision: unit-history [FILE], monitor [--ticks N] [--history-dir DIR] [--period 0/1/2].
        rows.push_back(UnitHistoryCliCommand());
        rows.push_back(MonitorCliCommand());

        // Modules: module-status MODULE, module-scan.
        for (CliCommand& row : ModuleCommands()) rows.push_back(std::move(row));

        // Reports: print-config CFG --pdf OUT, print-history HIS --pdf OUT, printers.
        for (CliCommand& row : PrintCommands()) rows.push_back(std::move(row));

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
