#pragma once

#include <QMap>
#include <QStringList>

#include "MainWindowHost.h"

// The main window as the windows under test see it: panel texts, their visibility and the menu states
// kept in maps; every panel text recorded in order ("key=text"), the Prompt texts also on their own.
class RecordingHost : public MainWindowHost {
public:
    QString PanelText(const QString& key) const override { return panels.value(key); }
    void setPanelText(const QString& key, const QString& text) override {
        panels[key] = text;
        panelHistory << key + "=" + text;
        if (key == "Prompt")
            prompts << text;
    }
    void setPanelVisible(const QString& key, bool visible) override { panelsVisible[key] = visible; }
    bool MenuEnable(const QString& item) const override { return menus.value(item, true); }
    void setMenuEnable(const QString& item, bool enabled) override { menus[item] = enabled; }
    void setMenusSuspended(bool suspended) override { menusSuspended = suspended; }
    QToolBar* Toolbar() const override { return nullptr; }
    QMdiArea* MdiArea() const override { return nullptr; }

    QMap<QString, QString> panels;
    QStringList panelHistory;
    QStringList prompts;
    QMap<QString, bool> panelsVisible;
    QMap<QString, bool> menus;
    bool menusSuspended = false;
};
