#pragma once

#include <QString>

// Where a file the program ships beside its databases (the user guide, the demonstration
// configuration and events) is looked for: the data directory first (a site may put its own copy
// there), then the folders the program is installed in (the program's folder, ../share/tavo), whatever
// data directory was chosen: a data directory holds the databases and the ini, not the program's files.
// The path of the file, or "" when none of the folders holds it.
QString ProgramFile(const QString& name);
