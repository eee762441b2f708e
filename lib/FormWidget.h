#pragma once

#include <QList>
#include <QRect>

class QWidget;

// What the placement and capture functions call a form: a top-level window of the program, or a child
// window of a multiple-document frame (given as its QMdiSubWindow).
namespace FormWidget {

// `f` when it is a form; otherwise raises LibError 1024 ("La fonction requiert un objet Form en
// paramètre.").
QWidget* Require(QWidget* f);

bool IsMdiChild(const QWidget* f);

// The form's client area: a main window's central widget, a child window's own widget, else the form.
QWidget* Client(QWidget* f);

// Where the form may lie, in the coordinates of its geometry(): the available geometry of every screen
// for a top-level window, the frame's area for a child window.
QList<QRect> Areas(const QWidget* f);

// Whether the user may resize the form (its minimum and maximum sizes differ).
bool Resizable(const QWidget* f);

}  // namespace FormWidget
