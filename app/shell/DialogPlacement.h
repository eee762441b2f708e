#pragma once

#include <QRect>
#include <QSize>

class QApplication;
class QObject;

// Where a dialog opens: sized to its content (its size hint, never beyond the screen's available
// area) and centred on the window it belongs to, or on the screen when it belongs to none; always
// whole on the screen. Applied once, when a dialog first shows; the user may move it afterwards.
QRect PlacedDialogGeometry(QSize content, QRect owner, QRect available);

// Places every dialog of the program that way (an application-wide filter of first shows). Returns the
// filter, owned by the application; deleting it stops the placing.
QObject* InstallDialogPlacement(QApplication& app);
