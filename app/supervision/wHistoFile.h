#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "EventListTable.h"
#include "EventTableModel.h"
#include "HistoryFile.h"
#include "TavoWindow.h"
#include "ToolbarPrintTarget.h"
#include "UnitCheck.h"
#include "UnitHistoryReader.h"

class BackgroundReport;
class MainWindowHost;
class Preview21;
class QAction;
class QMenu;
class QMenuBar;
class QTreeView;
class TavoComCtrl;
class TavoSession;
class UnitWorker;
class VigilMemClass;

// The history viewer: a maximised child window of the main window showing one list of events in the
// seven columns of the event lists (lvwHisto over an EventTableModel), in one of two modes:
//   - File: a history file of the PC (File menu; the unit menu is absent). mnuFileOpen loads a file,
//     mnuFileSaveAs saves the list under another name, mnuFileClose empties the list.
//   - Unit: the central unit's own history (unit menu; the File menu is absent). mnuHistVigilRead
//     reads it (UnitHistoryReader.h) with a progress window, mnuHistVigilClear erases it in the unit
//     after a confirmation and reads it again, mnuHistVigilPrintBus asks the unit to print it, and
//     mnuHistVigilSave saves the list as a history file.
// The scribe texts of the unit's events come from the unit's configuration, read (through the
// progress window) the first time the window reads the history, and kept for the window's life.
//
// Every exchange with the unit, and the loading, sorting and saving of a list (a year of a busy
// site's events is some hundreds of thousands of lines), runs on the window's worker (UnitWorker.h);
// the window keeps painting and, while a job runs, its commands wait (the list is not changed while
// the worker reads it). jobEnded() tells when a job's results are shown.
//
// A reading of the unit's history that stops part-way (a block the unit does not answer, or the
// user's cancel) keeps the lines read, says "k of n events read" in a message, in the "Prompt" panel
// and in "NbrEvents" ("k/n"), and the list cannot be saved until a complete reading.
//
// While the window is open the main window's toolbar is hidden and its status panels "SepEvents",
// "LblEvents" and "NbrEvents" are shown, "NbrEvents" holding the number of lines; its "Prompt" panel
// gets its text back when the window closes. Column widths are the ini section "Alerion"'s "Histo"
// widths, shared with the event monitor's history list.
//
// Preview shows the history report of the list (PrintHistoClass, through HistoPrint) in a preview
// control (Prvw) in front of the list, built off the window's thread; Print prints it after the
// printer page of the print settings, Print setup shows every page of them and rebuilds a preview
// shown. The report's title is DocTitle(). While the viewer is the active child, the main toolbar's
// preview and print buttons run its own (ToolbarPrintTarget).
class wHistoFile : public QWidget, public TavoWindow, public ToolbarPrintTarget {
    Q_OBJECT

public:
    enum class Mode { File, Unit };

    // Opens the viewer as a maximised MDI child of the host. The opener then runs the first command
    // (mnuFileOpen_Click or OpenFile in file mode, mnuHistVigilRead_Click in unit mode).
    static wHistoFile* Open(TavoSession& session, MainWindowHost& host, Mode mode);

    wHistoFile(TavoSession& session, MainWindowHost& host, Mode mode, QWidget* parent = nullptr);
    ~wHistoFile() override;

    void Nationality() override;

    // Makes sure a unit number is chosen before the unit is read (the main window's VerifVigil); when
    // not set, the session's unit number is taken as it is.
    std::function<bool(const QString& proposal)> VerifVigil;

    Mode WindowMode() const { return mode_; }
    EventTableModel& List() { return histo_; }
    const EventTableModel& List() const { return histo_; }
    // The list as a table of texts (headers and lines of the shown columns), and its title (the window
    // caption: the file's name, or "Vigil"), for the history report.
    EventListTable HistoTable() const { return TableOf(histo_); }
    QString DocTitle() const { return windowTitle(); }
    // A job runs on the worker.
    bool Busy() const;
    // The list holds only part of the unit's history (a reading stopped part-way).
    bool Incomplete() const { return incomplete_; }
    // The configuration whose scribe texts label the unit's events; null before the first reading.
    const VigilMemClass* mclsConf() const { return mclsConf_.get(); }

    // Commands of the File menu.
    void mnuFileOpen_Click();
    void mnuFileSaveAs_Click();
    void mnuFileClose_Click();
    void mnuFileCloseHisto_Click();
    // Loads a history file into the list (on the worker); false when a job already runs.
    bool OpenFile(const QString& path);
    // Saves the list as a history file (on the worker); false when a job already runs or the list is
    // incomplete.
    bool SaveAs(const QString& path);

    // Preview, closing it, print and print setup (the same in both menus).
    void mnuFilePreview_Click();
    void mnuFilePreviewClose_Click();
    void mnuFilePrint_Click();
    void mnuFilePrintSetup_Click();
    // The report is shown in front of the list.
    bool PreviewShown() const;
    void PreviewFromToolbar() override { mnuFilePreview_Click(); }
    void PrintFromToolbar() override { mnuFilePrint_Click(); }

    // Commands of the unit menu.
    void mnuHistVigilRead_Click();
    void mnuHistVigilPrintBus_Click();
    void mnuHistVigilClear_Click();

    // A click on a column title of the list: sorted on the worker (SortList's rules).
    void lvwHisto_ColumnClick(int column);

    QMenuBar* mnuBar;
    QMenu* mnuFile;
    QAction* mnuFileOpen;
    QAction* mnuFileSaveAs;
    QAction* mnuFileClose;
    QAction* mnuFilePreview;
    QAction* mnuFilePreviewClose;
    QAction* mnuFilePrint;
    QAction* mnuFilePrintSetup;
    QAction* mnuFileCloseHisto;
    QMenu* mnuHistVigil;
    QAction* mnuHistVigilRead;
    QAction* mnuHistVigilPrintBus;
    QAction* mnuHistVigilClear;
    QAction* mnuHistVigilSave;
    QAction* mnuHistVigilPreview;
    QAction* mnuHistVigilPreviewClose;
    QAction* mnuHistVigilPrint;
    QAction* mnuHistVigilPrintSetup;
    QTreeView* lvwHisto;
    Preview21* Prvw;  // the history report of lvwHisto, in front of it while shown

signals:
    // A job of the worker ended and what it did is shown.
    void jobEnded();
    // The report of the latest preview is in Prvw.
    void reportShown();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Prvw follows the list's place.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void Load();
    void Unload();
    void mnuFile_Opening();
    void mnuHistVigil_Opening();
    void showCount();

    // Jobs on the worker: the busy pointer while one runs, and the close that waited for it.
    template <class Job, class Done>
    void post(const QString& where, Job job, Done done);
    void jobFinished();
    void finishClose();

    // A history file read on the worker: its lines made into list lines, or why it could not be read.
    struct OpenedFile {
        std::optional<HistoryFailure> failure;
        std::vector<EventRow> rows;
    };
    void fileRead(const QString& path, OpenedFile& opened);
    void startUnitRead();
    void unitAnswered(const UnitAnswer& answer);
    bool readConfiguration();
    void showUnitRead(UnitHistoryRead& read);
    using UnitHistoryCommand = int32_t (*)(TavoComCtrl&, int16_t);
    void sendCommand(const QString& where, UnitHistoryCommand command, std::function<void()> accepted);
    bool otherViewerOpen() const;
    static QList<wHistoFile*>& liveViewers();

    TavoSession& session_;
    MainWindowHost& host_;
    Mode mode_;
    EventTableModel histo_;
    std::unique_ptr<VigilMemClass> mclsConf_;
    QString histoDirectory_;
    QString savedPrompt_;
    QString count_;            // what "NbrEvents" shows for this window
    quint64 listVersion_ = 0;  // changes whenever the list's lines are replaced
    bool incomplete_ = false;
    QString incompleteText_;  // "only k of the n events were read..."
    bool closing_ = false;
    bool closeAccepted_ = false;
    bool unloaded_ = false;
    std::unique_ptr<UnitWorker> worker_;
    BackgroundReport* histoReport_ = nullptr;
};
