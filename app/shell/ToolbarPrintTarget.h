#pragma once

// An MDI child with its own preview and print (the history viewer) implements this interface: while
// it is the active child, the main toolbar's preview and print buttons run these instead of the
// configuration report.
class ToolbarPrintTarget {
public:
    virtual ~ToolbarPrintTarget() = default;
    virtual void PreviewFromToolbar() = 0;
    virtual void PrintFromToolbar() = 0;

protected:
    ToolbarPrintTarget() = default;
    ToolbarPrintTarget(const ToolbarPrintTarget&) = default;
    ToolbarPrintTarget& operator=(const ToolbarPrintTarget&) = default;
};
