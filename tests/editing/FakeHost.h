/*
 * Implements the main-window interface for dialog tests: panel texts and menu enable states sit in
 * public maps that a test can preset and inspect, each panel write is also appended to a history
 * as key=text, and the toolbar and MDI area are returned as null.
 */
#pragma once

#include <QMap>
#include <QStringList>

#include "MainWindowHost.h"

// The main window as the dialogs see it: panel texts and menu states kept, every panel text recorded.
class FakeHost : public MainWindowHost {
public:
    QString PanelText(const QString& key) const override { return panels.value(key); }
    void setPanelText(const QString& key, const QString& text) override {
        panels[key] = text;
        panelHistory << key + "=" + text;
    }
    void setPanelVisible(const QString&, bool) override {}
    // An item never set reads as enabled, because the lookup defaults to true.
    bool MenuEnable(const QString& item) const override { return menus.value(item, true); }
    void setMenuEnable(const QString& item, bool enabled) override { menus[item] = enabled; }
    void setMenusSuspended(bool suspended) override { menusSuspended = suspended; }
    QToolBar* Toolbar() const override { return nullptr; }
    QMdiArea* MdiArea() const override { return nullptr; }

    QMap<QString, QString> panels;
    QStringList panelHistory;
    QMap<QString, bool> menus;
    bool menusSuspended = false;
};
