#pragma once

#include <QString>

#include "AlerionSettings.h"

class EventTableModel;
class QTreeView;
class QWidget;

// The view of an event list: a flat QTreeView over an EventTableModel, several lines selectable, the
// sort-key column hidden, a click on a column title sorting the list with SortList (with the sort
// indicator shown). Widths are kept in twips, as the ini file holds them.
namespace EventListView {

QTreeView* New(QWidget* parent, const QString& name, int toolTipTag, EventTableModel* model);

// Widths of columns 1-6 in twips (1440 per inch) at the view's resolution.
void SetWidthsTwips(QTreeView* view, const AlerionSettings::Widths& widths);
AlerionSettings::Widths WidthsTwips(const QTreeView* view);

// Twips and pixels at a widget's resolution.
int TwipsToPixels(const QWidget* widget, int twips);
int PixelsToTwips(const QWidget* widget, int pixels);

}  // namespace EventListView
