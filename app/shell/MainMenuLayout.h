#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The menus, toolbar and status bar of the main window as data: wMain builds itself from these tables
// and applies its texts and access levels to what they name.

struct MainMenuEntry {
    enum Kind { Menu, Item, Separator };
    Kind kind;
    QString name;      // control name; empty for an anonymous separator
    QString parent;    // the menu it belongs to; empty for the menu bar
    QString shortcut;  // its keys, several separated by "|" (the historical key first)
};

// Every menu and item in display order. Top-level entries of kind Item are commands on the menu bar
// (mnuTrans). The recent-file items (mnuFileMRU) are not listed: the recent-files list makes them.
const std::vector<MainMenuEntry>& MainMenuEntries();

// The keys of the toolbar buttons in display order: each is the name of the menu item it runs.
const QStringList& MainToolbarKeys();

struct StatusPanelDef {
    QString key;  // empty for the unkeyed label of the unit number
    QString tag;  // text number of the panel's label, empty when its content is written by the program
};
// The six status-bar panels, left to right.
const std::vector<StatusPanelDef>& MainStatusPanels();

// The menu items whose windows are not part of the program yet. They stay disabled whatever the
// access level or MenuEnable ask: this list is the one place that says so, and a window leaves it
// when it lands together with its command in wMain.
const QStringList& WindowsNotBuiltYet();
bool IsNotBuiltYet(const QString& item);
