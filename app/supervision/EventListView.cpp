/*
 * Creates the event list views, shows a model's sort in the header and converts column widths
 * between twips and pixels. New sends a header click either to the caller's handler or to an
 * immediate SortList followed by ShowSortIndicator. The width helpers cover only columns 1-6,
 * since column 0 stays hidden.
 */
#include "EventListView.h"

#include <QHeaderView>
#include <QTreeView>
#include <cmath>

#include "EventColumns.h"
#include "EventTableModel.h"
#include "SortList.h"

namespace EventListView {

QTreeView* New(QWidget* parent, const QString& name, int toolTipTag, EventTableModel* model,
               SortHandler sort) {
    auto* view = new QTreeView(parent);
    view->setObjectName(name);
    view->setProperty("tag", toolTipTag);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setModel(model);
    // Column 0 holds the sort key, which is never displayed.
    view->setColumnHidden(EventColumns::SortKey, true);
    QHeaderView* header = view->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    // The lambda keeps the view and model pointers, so the model must outlive the view.
    QObject::connect(header, &QHeaderView::sectionClicked, view, [view, model, sort](int column) {
        if (sort) {
            sort(column);
            return;
        }
        SortList(*model, column);
        ShowSortIndicator(view, *model);
    });
    return view;
}

void ShowSortIndicator(QTreeView* view, const EventTableModel& model) {
    QHeaderView* header = view->header();
    header->setSortIndicatorShown(model.Sorted());
    if (!model.Sorted())
        return;
    // A sort on the hidden key is shown on the date column, whose order it gives.
    const int shown =
        model.SortColumn() == EventColumns::SortKey ? EventColumns::DateTime : model.SortColumn();
    header->setSortIndicator(shown, model.SortOrder());
}

int TwipsToPixels(const QWidget* widget, int twips) {
    // At 96 dpi, 1440 twips give 96 pixels and 1000 twips round to 67.
    return int(std::lround(double(twips) * widget->logicalDpiX() / 1440.0));
}

int PixelsToTwips(const QWidget* widget, int pixels) {
    return int(std::lround(double(pixels) * 1440.0 / widget->logicalDpiX()));
}

void SetWidthsTwips(QTreeView* view, const AlerionSettings::Widths& widths) {
    // Width i goes to column i + 1, past the hidden sort key.
    for (size_t i = 0; i < widths.size(); ++i)
        view->setColumnWidth(int(i) + 1, TwipsToPixels(view, widths[i]));
}

AlerionSettings::Widths WidthsTwips(const QTreeView* view) {
    AlerionSettings::Widths widths{};
    for (size_t i = 0; i < widths.size(); ++i) widths[i] = PixelsToTwips(view, view->columnWidth(int(i) + 1));
    return widths;
}

}  // namespace EventListView
