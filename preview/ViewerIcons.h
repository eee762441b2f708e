#pragma once

#include <QIcon>
#include <QString>

// The images of the viewer's toolbar, by key: "First", "Previous", "Next", "Last", "Print", "Zoom",
// "ZoomPlus", "ZoomMinus", "Close". Drawn, so the library carries no image files.
QIcon ViewerIcon(const QString& key);
