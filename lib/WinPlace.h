#pragma once

#include <QString>

class QWidget;

// Remembers and restores where a window of the program lies, in the program's ini file, and moves
// windows on screen. A window is a form (FormWidget): a top-level window, or a child window of a
// multiple-document frame given as its QMdiSubWindow; anything else raises LibError 1024. A form's
// record is the ini section named after it: its objectName, else (for a child window) its widget's
// objectName, else the class name of that widget.
//
// SaveWindow and RestoreWindow keep the whole placement in ten keys:
//   Flags    0, or 2 when a minimised window goes back to maximised; -1 when read means "never saved"
//   ShowCmd  1 normal, 2 minimised, 3 maximised
//   MinX, MinY, MaxX, MaxY  where the minimised and the maximised window go: here the window manager
//            decides, so they are written as -1 and not used when read
//   NormG, NormH, NormD, NormB  left, top, right and bottom (exclusive) of the normal window, pixels,
//            the window's frame not included. A child window saved while it is minimised or
//            maximised keeps the normal rectangle saved before (the frame does not tell it).
// StorePos and RestorePos keep a simpler record: X, Y (the position, frame included), H, L (height and
// width) and Max ("True" or "False").
//
// Restoring never puts a window off-screen: the rectangle goes wholly inside the screen that holds the
// largest part of it (inside the frame's area for a child window), shrunk if it is resizable and too
// large. Restore before showing the window, or while it is shown.
class WinPlace {
public:
    void RestoreWindow(QWidget* f, const QString& sIniFileName);
    void SaveWindow(QWidget* f, const QString& sIniFileName);
    // Moves the window to X, Y and, when it is resizable, gives it L and H; centres it when X or Y is
    // missing; then maximises it when Max reads true ("True", "Vrai" or a number other than 0).
    void RestorePos(QWidget* f, const QString& sIniFileName);
    // Writes X, Y, H and L only when the window is not maximised, and always Max.
    void StorePos(QWidget* f, const QString& sIniFileName);
    // Centres the window on its screen (a child window in its frame's area).
    void CentrerEcran(QWidget* f);
    // Put a top-level window into, or take it out of, the always-on-top layer without moving or
    // resizing it. A child window lives in its frame's layer: nothing changes for it.
    void SetToTopmost(QWidget* f);
    void SetToNotTopmost(QWidget* f);

    static QString SectionName(const QWidget* f);
};

// The one instance the process shares.
WinPlace& WinPlaceInstance();
