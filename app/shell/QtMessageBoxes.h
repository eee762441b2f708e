#pragma once

// Installs the real modal boxes behind MsgBox and InputBox (MessageBoxes.h), owned by the active
// window, and makes the error report put the mouse pointer back before it shows its box.
void InstallQtMessageBoxes();
