#pragma once

#include <QString>
#include <functional>

#include "AlerionSettings.h"

class EventTableModel;
class QTreeView;
class QWidget;

// The view of an event list: a flat QTreeView over an EventTableModel, several lines selectable, the
// sort-key column hidden, a click on a column title sorting the list with SortList (with the sort
// indicator shown). Widths are kept in twips, as the ini file holds them.
namespace EventListView {

// A click on a column title runs `sort` with the column when it is given (a window that sorts a large
// list on its worker), else SortList at once.
using SortHandler = std::function<void(int column)>;
QTreeView* New(QWidget* parent, const QString& name, int toolTipTag, EventTableModel* model,
               SortHandler sort = {});

// Shows the list's sort in the view's header (the date column for the sort key); none when the list
// is not sorted.
void ShowSortIndicator(QTreeView* view, const EventTableModel& model);

// Widths of columns 1-6 in twips (1440 per inch) at the view's resolution.
void SetWidthsTwips(QTreeView* view, const AlerionSettings::Widths& widths);
AlerionSettings::Widths WidthsTwips(const QTreeView* view);

// Twips and pixels at a widget's resolution.
int TwipsToPixels(const QWidget* widget, int twips);
int PixelsToTwips(const QWidget* widget, int pixels);

}  // namespace EventListView
