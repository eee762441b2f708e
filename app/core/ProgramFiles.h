#pragma once

#include <QString>

// Where a file the program ships beside its databases (the user guide, the demonstration
// configuration and events) is looked for.
enum class ProgramFileSearch {
    // The data directory; when it is the program's default choice (no --data-dir, no TAVO_DATA_DIR)
    // the folders the databases are installed from come next (the program's folder, ../share/tavo),
    // since a per-user data directory is seeded with the databases only. A data directory chosen
    // explicitly must hold the file itself (the user guide).
    DataDirectory,
    // The data directory, then the installed folders in any case (the demonstration).
    DataDirectoryThenInstalled,
};

// The path of the file, or "" when none of the folders holds it.
QString ProgramFile(const QString& name, ProgramFileSearch search = ProgramFileSearch::DataDirectory);
