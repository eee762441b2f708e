#pragma once

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "MainWindowHost.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "TavoWindow.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QStatusBar;
class TavoSession;
class VigilMemClass;
class wHelp;

// The program's only top-level window: a multiple-document frame titled "TAVO", opened maximised. It
// owns the session (TavoSession.h: the link, the unit number, the current configuration image, the
// recent files) and hands it to every window it opens. It runs the startup (Load), the login that
// decides the reachable menus, every menu and toolbar command, and the questions before the program
// closes.
//
// Controls carry their control names as objectNames: menus and menu items are QActions named after
// the item (a menu's QMenu and its menu action both carry the menu's name), recent-file items are
// mnuFileMRU_<i> (0 being the hidden template), toolbar buttons are QActions named tbrTools_<key>
// whose `key` property is the name of the menu item they run, and the status panels are QLabels named
// sbrStatus_<key> (the unkeyed unit-number label is sbrStatus_5) with the text number of their label
// in their `tag` property. The "GestNum" panel shows the session's unit number.
//
// Hooks for the child windows:
//   - The event monitor is an MDI child whose widget's objectName is "wAlerion": while it is the active
//     child the main window refuses a close requested by the user (ActiveChildName()).
//   - The configuration preview implements ConfPreviewWindow (ConfPreviewWindow.h); every change of
//     the session's image redraws it (RefreshConfPreview).
//   - The history viewer implements ToolbarPrintTarget (ToolbarPrintTarget.h): while it is the active
//     child, the toolbar's print and preview buttons call it instead of the configuration commands.
class wMain : public QMainWindow, public TavoWindow, public MainWindowHost {
    Q_OBJECT

public:
    // The link is the session's serial link; tests hand in one on a port of their choice.
    explicit wMain(std::unique_ptr<TavoComCtrl> link = nullptr, QWidget* parent = nullptr);
    ~wMain() override;

    TavoSession& Session() { return *session_; }

    // The startup sequence (opens the text database, applies the language and the texts, shows the
    // window, asks for a language at first start, opens the serial port, logs the user in and creates
    // an empty configuration image). False when the program must end: no text database, or the login
    // window closed without OK.
    bool Load();

    // A device for the link that overrides the ini file for this run (--device, --simulate): it is
    // given to the port number of the ini file and to port 1, the fallback of an invalid number.
    void setDeviceOverride(const QString& devicePath);

    // MenuEnable: whether the item is enabled; setting it for one item changes the item and the
    // toolbar button of the same key, for all items every menu item that is not a separator and every
    // toolbar button. Items of windows not built yet (MainMenuLayout.h) stay disabled.
    bool MenuEnable(const QString& item) const override;
    void setMenuEnable(bool enabled);
    void setMenuEnable(const QString& item, bool enabled) override;
    void setMenusSuspended(bool suspended) override;

    // Whether the access level grants the item, whether or not its window is built yet.
    bool MenuGranted(const QString& item) const;

    // The menu item or menu of that control name (recent-file items as mnuFileMRU_<i>), or nullptr.
    QAction* MenuItem(const QString& name) const;
    // The toolbar button of that key, or nullptr.
    QAction* ToolbarButton(const QString& key) const;
    QToolBar* Toolbar() const override { return tbrTools; }
    QMdiArea* MdiArea() const override { return mdiArea_; }
    // The objectName of the active MDI child's widget, "" when there is none.
    QString ActiveChildName() const;

    // Text of the status-bar panel with that key ("Prompt", "NbrEvents", "GestNum", ...).
    QString PanelText(const QString& key) const override;
    void setPanelText(const QString& key, const QString& text) override;
    void setPanelVisible(const QString& key, bool visible) override;

    // Makes sure the session has a unit number, asking for one (text 10102) when it has none: a whole
    // number within UnitNumber's range is kept, another answer is asked again, empty or cancel gives
    // false.
    bool VerifVigil(const QString& proposal);

    // The texts of the window in the current language: menu captions, status panels, toolbar
    // tooltips, and whether help is offered.
    void Nationality() override;

    // The help file in use; "" when help is not available.
    QString HelpFile() const { return helpFile_; }

    // Menu commands, as the menu items and toolbar buttons run them.
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileQuit_Click();
    void mnuFileMRU_Click(int index);
    void mnuFilePreview_Click();
    void mnuFilePrint_Click();
    void mnuFilePrintSetup_Click();
    void mnuVigilSelect_Click();
    void mnuVigilRead_Click();
    void mnuVigilWrite_Click();
    void mnuTrans_Click();
    void mnuConfigGest_Click();
    void mnuConfigPc_Click();
    void mnuMaintVigil_Click();
    void mnuMaintListeModule_Click();
    void mnuMaintAffectModule_Click();
    void mnuConfigUsine_Click();
    void mnuMaintCommModule_Click();
    void mnuMaintHistRead_Click();
    void mnuMaintHistFichier_Click();
    void mnuHelpSummary_Click();
    void mnuHelpIndex_Click();
    void mnuHelpFind_Click();
    void mnuHelpAbout_Click();
    void mnuHelpCopyPicture_Click();
    void tbrTools_ButtonClick(const QString& key);

    // After the configuration editor closed with OK: asks what to do with the changed configuration
    // (wAskForSave) and writes it to the unit, saves it or saves it under a new name.
    void AskAfterEdit();

    // Opens a file given to the program (tavo FILE): a configuration file (.cfg) becomes the current
    // configuration, a history file (.his) opens in the history viewer. False, after telling the user,
    // for a file it cannot open.
    bool OpenDocument(const QString& path);

    // Redraws the configuration preview with the session's image when that window is open; nothing
    // otherwise. Errors are reported as "Global.RefreshConfPreview".
    void RefreshConfPreview();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Every child window of the MDI area gets its last placement back when it first shows and keeps
    // it when it closes (WinPlace, in the ini file).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the frame.
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void connectCommands();
    QAction* addNamedAction(const QString& name, QObject* owner);
    void setItemEnabled(QAction* item, const QString& name, bool enabled);
    void showToolbarPictures();
    void showRecentFiles();

    // Startup.
    void runStartupStep(const std::function<void()>& step, const std::function<int()>& portInQuestion);
    void applyIniDevices();
    void askLanguageAtFirstRun();
    bool Login();
    void applyHelpAvailability();
    void showPlaced();

    // Shared by the commands.
    bool AskLoseChanges();
    bool UnitCheck();
    void showUnitNumber();
    void showDocumentTitle();
    bool openConfigurationFile(const QString& path);
    QString askConfigurationFile(bool save, const QString& titleText);
    int runTransfer(VigilMemClass& conf, int action);
    QString WriteQuestion() const;
    void verifyWrite(const VigilMemClass& written);
    void showHelp(void (wHelp::*entryPoint)());

    // Closing.
    bool QueryUnload();
    bool AnyChildModified() const;
    void Unload();

    std::unique_ptr<TavoSession> session_;
    QString deviceOverride_;
    QString helpFile_;
    QPointer<wHelp> help_;
    bool portFellBack_ = false;  // the ini's port number was replaced by 1 at startup
    bool closingWithoutQuestions_ = false;
    bool unloaded_ = false;
    bool menusSuspended_ = false;  // setMenusSuspended: every item disabled, grants kept

    QMdiArea* mdiArea_ = nullptr;
    QToolBar* tbrTools = nullptr;
    QStatusBar* sbrStatus = nullptr;

    QMap<QString, QAction*> items_;    // every named menu, item and named separator
    QMap<QString, QMenu*> menus_;      // the menus by name
    QMap<QString, QAction*> buttons_;  // toolbar buttons by key
    QMap<QString, QLabel*> panels_;    // status panels by key ("" for the unkeyed label)
    std::vector<QAction*> mnuFileMRU;  // [0] is the hidden template of the recent-file items
};
