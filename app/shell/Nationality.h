#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QObject;

// The texts of a window in the current language (the general form every window uses).
//
// A control's text number is its `tag` property (a number, as text or integer). ApplyNationality gives:
//   - the window its caption, GetText of the window's own `tag`;
//   - every control of the window with a non-empty `tag` its text: QLabel and QAbstractButton text,
//     QGroupBox and QMenu title, QAction text; with withToolTips also its tooltip, GetToolTip(tag);
//   - every tab of a QTabBar or QTabWidget its caption, GetText of the matching entry of the tab
//     control's `tabTags` property (a QStringList, one text number per tab, "" for none).
// Controls of another TavoWindow placed inside the window (an MDI child, a dialog parented to it) are
// left to that window's own Nationality. Errors are reported as "<window objectName>.Nationality".

struct TextSource {
    std::function<QString(const QString&)> text;     // GetText
    std::function<QString(const QString&)> toolTip;  // GetToolTip
};

// The text and tooltip lookups of the text store (GetText, GetToolTip).
TextSource StoreTexts();

void ApplyNationality(QWidget* window, bool withToolTips);
void ApplyNationality(QWidget* window, bool withToolTips, const TextSource& texts);

// Runs Nationality() of every TavoWindow that exists (top-level or child), so that a language change
// shows at once in every open window.
void ApplyNationalityToAllWindows();

// The text number of a control ("" when it has none).
QString TagOf(const QObject* control);

// Sets the per-tab text numbers of a QTabBar or QTabWidget (its `tabTags` property).
void SetTabTags(QObject* tabControl, const QStringList& tags);
