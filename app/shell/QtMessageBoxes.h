#pragma once

#include <QMessageBox>

#include "MessageBoxes.h"

// Installs the real modal boxes behind the questions, input and file boxes (MessageBoxes.h), owned by
// the active window, shows the error reports in a message box, and makes the error report put the
// mouse pointer back before it shows its box.
void InstallQtMessageBoxes();

// Hands the error reports (ErrorHandling.h) to ShowMessage: error icon, OK button.
void RouteErrorReportsToMsgBox();

// The message box icon of an icon of the program's boxes.
QMessageBox::Icon QtIcon(MsgIcon icon);
