#pragma once

#include <QString>

class QMdiArea;
class QToolBar;

// What a window may ask of the main window that opened it: the status-bar panels (the "Prompt"
// text, the event-count panels "SepEvents", "LblEvents", "NbrEvents"), the menu items and toolbar
// buttons, the toolbar itself and the area of the MDI children. The main window implements it and
// hands itself, as this interface, to the windows it opens, with the session; windows never look
// the main window up.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    virtual QString PanelText(const QString& key) const = 0;
    virtual void setPanelText(const QString& key, const QString& text) = 0;
    virtual void setPanelVisible(const QString& key, bool visible) = 0;

    // A menu item and the toolbar button of the same key (MenuEnable of the main window).
    virtual bool MenuEnable(const QString& item) const = 0;
    virtual void setMenuEnable(const QString& item, bool enabled) = 0;
    // Every menu item and toolbar button disabled while a window holds the program (the event
    // monitor); lifting it gives back exactly what the access level had granted, item by item.
    virtual void setMenusSuspended(bool suspended) = 0;

    virtual QToolBar* Toolbar() const = 0;
    virtual QMdiArea* MdiArea() const = 0;

protected:
    MainWindowHost() = default;
    MainWindowHost(const MainWindowHost&) = default;
    MainWindowHost& operator=(const MainWindowHost&) = default;
};
