/*
 * Function-local static tables, built on the first call and returned by reference, describe the
 * main window's menus, toolbar and status panels. Each menu entry names its parent menu by control
 * name, and every parent is listed before its children. The toolbar keys and the not-built list
 * refer back to item names in the menu table.
 */
#include "MainMenuLayout.h"

const std::vector<MainMenuEntry>& MainMenuEntries() {
    using E = MainMenuEntry;
    // Display order. An empty name marks a separator with no control of its own; a named separator
    // such as mnuFileSepMRU can be found by name. mnuMaintHist is a submenu because its parent is
    // mnuMaint, and "Ctrl+X|Ctrl+Q" gives mnuFileQuit two keys.
    static const std::vector<MainMenuEntry> entries = {
        {E::Menu, "mnuFile", "", ""},
        {E::Item, "mnuFileNew", "mnuFile", "Ctrl+N"},
        {E::Item, "mnuFileOpen", "mnuFile", "Ctrl+O"},
        {E::Item, "mnuFileSave", "mnuFile", "Ctrl+S"},
        {E::Item, "mnuFileSaveAs", "mnuFile", ""},
        {E::Separator, "", "mnuFile", ""},
        {E::Item, "mnuFilePreview", "mnuFile", ""},
        {E::Item, "mnuFilePrint", "mnuFile", "Ctrl+P"},
        {E::Item, "mnuFilePrintSetup", "mnuFile", ""},
        {E::Separator, "", "mnuFile", ""},
        {E::Item, "mnuFileQuit", "mnuFile", "Ctrl+X|Ctrl+Q"},
        {E::Separator, "mnuFileSepMRU", "mnuFile", ""},

        {E::Menu, "mnuVigil", "", ""},
        {E::Item, "mnuVigilSelect", "mnuVigil", ""},
        {E::Separator, "", "mnuVigil", ""},
        {E::Item, "mnuVigilRead", "mnuVigil", ""},
        {E::Item, "mnuVigilWrite", "mnuVigil", ""},

        {E::Item, "mnuTrans", "", ""},

        {E::Menu, "mnuMaint", "", ""},
        {E::Menu, "mnuMaintHist", "mnuMaint", ""},
        {E::Item, "mnuMaintHistRead", "mnuMaintHist", ""},
        {E::Item, "mnuMaintHistFichier", "mnuMaintHist", ""},
        {E::Item, "mnuMaintVigil", "mnuMaint", ""},
        {E::Item, "mnuMaintListeModule", "mnuMaint", ""},
        {E::Item, "mnuMaintAffectModule", "mnuMaint", ""},
        {E::Item, "mnuMaintCommModule", "mnuMaint", ""},

        {E::Menu, "mnuConfig", "", ""},
        {E::Item, "mnuConfigGest", "mnuConfig", ""},
        {E::Item, "mnuConfigPc", "mnuConfig", ""},
        {E::Item, "mnuConfigUsine", "mnuConfig", ""},

        {E::Menu, "mnuHelp", "", ""},
        {E::Item, "mnuHelpSummary", "mnuHelp", "F1"},
        {E::Item, "mnuHelpIndex", "mnuHelp", ""},
        {E::Item, "mnuHelpFind", "mnuHelp", ""},
        {E::Separator, "mnuHelpSep1", "mnuHelp", ""},
        {E::Item, "mnuHelpCopyPicture", "mnuHelp", ""},
        {E::Item, "mnuHelpAbout", "mnuHelp", ""},
    };
    return entries;
}

const QStringList& MainToolbarKeys() {
    // Every key here is also an Item in MainMenuEntries; mnuTrans is the one taken from the menu
    // bar rather than from a menu.
    static const QStringList keys = {
        "mnuFileQuit",         "mnuFileNew",           "mnuFileOpen",      "mnuFileSave",   "mnuFilePrint",
        "mnuFilePreview",      "mnuVigilRead",         "mnuVigilWrite",    "mnuTrans",      "mnuMaintVigil",
        "mnuMaintListeModule", "mnuMaintAffectModule", "mnuMaintHistRead", "mnuConfigGest", "mnuConfigPc",
        "mnuHelpIndex",        "mnuHelpAbout",
    };
    return keys;
}

const std::vector<StatusPanelDef>& MainStatusPanels() {
    // Six entries, left to right; only the third and the fifth carry a text number.
    static const std::vector<StatusPanelDef> panels = {
        {"Prompt", ""},    {"SepEvents", ""}, {"LblEvents", "1003"},
        {"NbrEvents", ""}, {"", "1002"},      {"GestNum", ""},
    };
    return panels;
}

const QStringList& WindowsNotBuiltYet() {
    // Empty, so IsNotBuiltYet returns false for every item and disables nothing.
    static const QStringList items = {};
    return items;
}

bool IsNotBuiltYet(const QString& item) {
    // An exact, case-sensitive match on the item name.
    return WindowsNotBuiltYet().contains(item);
}
