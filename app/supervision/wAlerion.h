#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "AlarmBell.h"
#include "AlarmLists.h"
#include "EventTableModel.h"
#include "PollCycle.h"
#include "TavoWindow.h"
#include "VigilMemClass.h"

class BackgroundReport;
class MainWindowHost;
class Preview21;
class UnitWorker;
class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTimer;
class QTreeView;
class TavoSession;
class wCommError;

// The event monitor (Alerion): a maximised child window of the main window that polls the unit's
// event buffer once a second, keeps the list of acknowledged alarms (lvwAck, upper pane) and the
// list of alarms to acknowledge (lvwNack, lower pane), rings the bell while alarms wait, sends the
// global acknowledgement, and logs every event the PC receives to the history files. File/Open shows
// a history file in a third list (lvwHisto) over the whole window; File/Preview shows its history
// report (PrintHistoClass) in a preview control (Prvw) in the list's place, built off the window's
// thread, and File/Print prints it after the printer page of the print settings.
//
// The poll cycle (PollCycle.h) runs on a worker thread (UnitWorker.h), under the link's claim: the window's
// thread only starts a tick and, when it ends, updates the lists, the bell and the warnings. tmrPoll is off
// while a tick runs, so ticks never overlap, and the next one comes 1000 ms after the last ended.
// The acknowledgement runs on the same worker, after the tick in progress.
//
// While the window is open the main window's menus and toolbar are out of reach (MainWindowHost). A
// close asks for the access password of setting 13 when one is stored (polling goes on meanwhile);
// then polling stops, the exchange in progress is aborted, and the window goes (deleteLater) once the
// worker is idle. The column widths and the splitter are kept in the ini section "Alerion".
//
// Keys: Space and Enter acknowledge (as cmdAck does); Escape does nothing.
class wAlerion : public QWidget, public TavoWindow {
    Q_OBJECT

public:
    // Opens the monitor over `conf` (the configuration just read from the unit) as a maximised MDI
    // child of the host, polling. The window belongs to its MDI frame.
    static wAlerion* Open(TavoSession& session, MainWindowHost& host, VigilMemClass conf);

    // The window, not polling yet: the opener starts tmrPoll. It takes the host's menus and toolbar
    // at once.
    wAlerion(TavoSession& session, MainWindowHost& host, VigilMemClass conf, QWidget* parent = nullptr);
    ~wAlerion() override;

    void Nationality() override;

    const VigilMemClass& mclsConf() const { return mclsConf_; }
    AlarmLists& Lists() { return lists_; }
    EventTableModel& Histo() { return histo_; }
    const AlarmBell& Bell() const { return bell_; }
    // A close was accepted: the window goes as soon as the worker is idle.
    bool Closing() const { return closing_; }
    // Ticks and acknowledgements handed to the worker and not finished yet.
    int JobsInFlight() const;

    // Commands.
    void cmdAck_Click();
    void chkBell_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFilePreview_Click();
    void mnuFilePreviewClose_Click();
    void mnuFilePrint_Click();
    void mnuFileQuit_Click();
    void mnuEditCopy_Click();

    // Controls.
    QMenuBar* mnuBar;
    QMenu* mnuFile;
    QAction* mnuFileOpen;
    QAction* mnuFileClose;
    QAction* mnuFilePreview;
    QAction* mnuFilePreviewClose;
    QAction* mnuFilePrint;
    QAction* mnuFileQuit;
    QMenu* mnuEdit;
    QAction* mnuEditCopy;
    QStackedWidget* panes;
    QSplitter* frmSepar;
    QTreeView* lvwAck;
    QTreeView* lvwNack;
    QTreeView* lvwHisto;
    Preview21* Prvw;  // the history report of lvwHisto
    QWidget* picTools;
    QLabel* imgBell;
    QPushButton* cmdAck;
    QCheckBox* chkBell;
    QTimer* tmrPoll;

signals:
    // A tick ended and its results are shown (tests and benchmarks follow the window with it).
    void tickShown(const TickResult& result);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // the splitter's first size

private:
    // Building.
    void buildMenus();
    void buildPanes();
    void buildTools();
    void buildKeys();
    void restoreLayout();

    // Polling (wAlerionPoll.cpp).
    void tmrPoll_Timer();
    void tickEnded(const TickResult& result);
    void acknowledgementEnded(int32_t result);
    void jobEnded();
    void showCommFailure(const TickResult& result);
    void showCommRestored(int storedEvents);
    void ringBell();
    void showBell();
    void showCaption();

    // Closing.
    void requestClose();
    bool closePasswordGiven();
    void finishClose();
    void Unload();
    void mnuFile_Opening();
    void focusChanged(QWidget* now);

    TavoSession& session_;
    MainWindowHost& host_;
    VigilMemClass mclsConf_;
    AlarmLists lists_;
    EventTableModel histo_;
    AlarmBell bell_;
    std::unique_ptr<PollCycle> cycle_;
    std::unique_ptr<UnitWorker> worker_;
    BackgroundReport* histoReport_ = nullptr;
    QString histoTitle_;  // the history file's name, the report's title
    QPointer<wCommError> commError_;
    QString savedPrompt_;
    bool closing_ = false;
    bool closeAccepted_ = false;
    bool unloaded_ = false;
    int separTwips_ = 0;        // where the splitter stands ("Separ")
    bool separPlaced_ = false;  // ... once the splitter has its first height
};
