#pragma once

#include <QString>

// Where the demo configuration (demo.cfg, built from demo-site.json) is at run time: beside the
// program (the build tree, a portable copy), else in the installed shared data (../share/tavo).
// Empty when there is none. `--simulate` starts the simulated unit with it.
QString DemoConfigFile();
