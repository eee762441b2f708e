// The event monitor's window: building, commands, closing. Polling is in wAlerionPoll.cpp.
#include "wAlerion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "AlerionSettings.h"
#include "BackgroundReport.h"
#include "ErrorHandling.h"
#include "EventColumns.h"
#include "EventListView.h"
#include "FilesPaths.h"
#include "Global.h"
#include "HistoFilesSettings.h"
#include "HistoPrint.h"
#include "HistoryFile.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "Nationality.h"
#include "Passwords.h"
#include "Preview21.h"
#include "TavoSession.h"
#include "UnitWorker.h"
#include "WindowControls.h"
#include "wCommError.h"
#include "wConfigImp.h"
#include "wPassword.h"

namespace {

// The stored-password slot that closePasswordGiven checks before a close may go on; when no
// password is set in this slot, closing needs no password at all.
constexpr int kClosePasswordTag = 13;

}  // namespace

// The frame asks only for a title bar and min/max buttons, so it offers no close button of its
// own. WA_DeleteOnClose on the frame means closing the frame deletes it and this window, its
// child. The timer is started last because the constructor leaves it stopped, so the first tick
// comes 1000 ms after the window is shown.
wAlerion* wAlerion::Open(TavoSession& session, MainWindowHost& host, VigilMemClass conf) {
    auto* window = new wAlerion(session, host, std::move(conf));
    QMdiSubWindow* frame = host.MdiArea()->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->showMaximized();
    window->tmrPoll->start();
    return window;
}

// lists_ is sized by the acknowledged-alarm maximum read from the history settings. The build
// order matters: buildTools fills picTools, which buildPanes creates, and restoreLayout needs the
// three lists and the splitter.
wAlerion::wAlerion(TavoSession& session, MainWindowHost& host, VigilMemClass conf, QWidget* parent)
    : QWidget(parent),
      session_(session),
      host_(host),
      mclsConf_(std::move(conf)),
      lists_(HistoFilesSettings::ReadAckMax()) {
    setObjectName("wAlerion");
    setProperty("tag", 1300);
    setAttribute(Qt::WA_DeleteOnClose);

    buildMenus();
    buildPanes();
    buildTools();
    buildKeys();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuBar);
    layout->addWidget(panes, 1);

    // Single-shot, so the timer cannot fire while a tick is on the worker; tmrPoll_Timer stops it
    // and tickEnded restarts it, which puts 1000 ms between the end of one tick and the start of
    // the next.
    tmrPoll = NewControl<QTimer>(this, "tmrPoll");
    tmrPoll->setInterval(1000);
    tmrPoll->setSingleShot(true);
    connect(tmrPoll, &QTimer::timeout, this, [this] { tmrPoll_Timer(); });

    // Load: the main window's menus and toolbar out of reach, the layout of last time, the history
    // folder and period, and a poll cycle that reads the buffer at its first tick.
    host_.setMenusSuspended(true);
    if (QToolBar* toolbar = host_.Toolbar())
        toolbar->hide();
    // Kept so that Unload can put the host's prompt back as it was before the monitor opened.
    savedPrompt_ = host_.PanelText("Prompt");
    restoreLayout();
    const EventColumns::TextSource texts = EventColumns::StoreTexts();
    // The line builder holds a pointer to mclsConf_, which is declared before cycle_ and so
    // outlives it. The history logger's header line is the acknowledged-list titles joined by
    // tabs.
    cycle_ = std::make_unique<PollCycle>(
        session_.Link(), session_.UnitValue(), EventLineBuilder(&mclsConf_, texts),
        HistoryLogger(HistoFilesSettings::ReadDirectory(), HistoFilesSettings::ReadPeriod(),
                      EventColumns::Titles(EventColumns::AckTitles, texts).join('\t')));
    worker_ = std::make_unique<UnitWorker>();
    Nationality();
    // Paints the bell picture and check box from bell_'s starting state, before any tick has run.
    showBell();
}

// The stop request comes first so that an exchange in progress can end early; resetting worker_
// then waits for it. Unload runs last and does nothing if finishClose already ran it.
wAlerion::~wAlerion() {
    if (cycle_)
        cycle_->RequestStop();
    worker_.reset();  // waits for the job in progress: nothing runs on this window after this
    Unload();
}

// Menu titles and item texts are placeholders here; Nationality replaces them. The history items
// start disabled because the live pane is shown first, and Copy stays disabled until lvwAck has
// focus.
void wAlerion::buildMenus() {
    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName("mnuBar");
    mnuFile = mnuBar->addMenu("mnuFile");
    mnuFile->setObjectName("mnuFile");
    mnuFileOpen = NewMenuItem(this, mnuFile, "mnuFileOpen", "Ctrl+O");
    mnuFileClose = NewMenuItem(this, mnuFile, "mnuFileClose");
    mnuFilePreview = NewMenuItem(this, mnuFile, "mnuFilePreview");
    mnuFilePreviewClose = NewMenuItem(this, mnuFile, "mnuFilePreviewClose");
    mnuFilePrint = NewMenuItem(this, mnuFile, "mnuFilePrint", "Ctrl+P");
    mnuFileQuit = NewMenuItem(this, mnuFile, "mnuFileQuit", "Ctrl+F4");
    mnuEdit = mnuBar->addMenu("mnuEdit");
    mnuEdit->setObjectName("mnuEdit");
    mnuEditCopy = NewMenuItem(this, mnuEdit, "mnuEditCopy", "Ctrl+C");
    mnuEditCopy->setEnabled(false);
    mnuFileClose->setEnabled(false);
    mnuFilePreview->setEnabled(false);
    mnuFilePreviewClose->setEnabled(false);
    mnuFilePrint->setEnabled(false);

    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuFile_Opening(); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
    connect(mnuFilePreview, &QAction::triggered, this, [this] { mnuFilePreview_Click(); });
    connect(mnuFilePreviewClose, &QAction::triggered, this, [this] { mnuFilePreviewClose_Click(); });
    connect(mnuFilePrint, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
    connect(mnuFileQuit, &QAction::triggered, this, [this] { mnuFileQuit_Click(); });
    connect(mnuEditCopy, &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
    // The connection has this window as its context, so it is dropped when the window is
    // destroyed, even though the signal comes from the application.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

// The stack holds the live pane at index 0, lvwHisto at index 1 and Prvw at index 2;
// mnuFileClose_Click depends on the live pane being index 0. The numbers passed to
// EventListView::New are the lists' tags.
void wAlerion::buildPanes() {
    panes = new QStackedWidget(this);
    panes->setObjectName("panes");
    auto* live = new QWidget(panes);
    frmSepar = NewControl<QSplitter>(live, "frmSepar");
    frmSepar->setOrientation(Qt::Vertical);
    frmSepar->setChildrenCollapsible(true);
    lvwAck = EventListView::New(frmSepar, "lvwAck", 1320, &lists_.Ack());
    lvwNack = EventListView::New(frmSepar, "lvwNack", 1310, &lists_.Nack());
    frmSepar->addWidget(lvwAck);
    frmSepar->addWidget(lvwNack);
    // The splitter keeps its place when the window is resized: the lower pane takes the difference.
    frmSepar->setStretchFactor(0, 0);
    frmSepar->setStretchFactor(1, 1);
    picTools = NewControl<QWidget>(live, "picTools");
    auto* liveLayout = new QVBoxLayout(live);
    liveLayout->setContentsMargins(0, 0, 0, 0);
    liveLayout->addWidget(frmSepar, 1);
    liveLayout->addWidget(picTools);
    lvwHisto = EventListView::New(panes, "lvwHisto", 1330, &histo_);
    Prvw = new Preview21(panes);
    Prvw->setObjectName("Prvw");
    // The report is parented to this window and writes into Prvw's document; mnuFilePreview_Click
    // drives it.
    histoReport_ = new BackgroundReport(*Prvw, "PrintHistoClass.DoPrintHisto", this);
    connect(Prvw, &Preview21::CallPrint, this, [this] { mnuFilePrint_Click(); });
    // Closing the preview returns to the history list and empties the report, so the next preview
    // builds it again.
    connect(Prvw, &Preview21::ClosePreview, this, [this] {
        mnuFilePreviewClose_Click();
        Prvw->Document().Clear();
    });
    panes->addWidget(live);
    panes->addWidget(lvwHisto);
    panes->addWidget(Prvw);
    // The items follow the pane shown, so that their shortcuts work before the menu is first opened.
    connect(panes, &QStackedWidget::currentChanged, this, [this] { mnuFile_Opening(); });
}

// The check box starts tristate and grey; chkBell_Click and showBell leave tristate off once the
// bell has a definite value.
void wAlerion::buildTools() {
    imgBell = NewControl<QLabel>(picTools, "imgBell");
    cmdAck = NewControl<QPushButton>(picTools, "cmdAck", 1341);
    cmdAck->setDefault(true);
    chkBell = NewControl<QCheckBox>(picTools, "chkBell", 1342);
    chkBell->setTristate(true);
    chkBell->setCheckState(Qt::PartiallyChecked);  // grey until first used
    auto* layout = new QHBoxLayout(picTools);
    layout->addWidget(imgBell);
    layout->addStretch(1);
    layout->addWidget(cmdAck);
    layout->addSpacing(24);
    layout->addWidget(chkBell);
    layout->addStretch(1);
    connect(cmdAck, &QPushButton::clicked, this, [this] { cmdAck_Click(); });
    connect(chkBell, &QCheckBox::clicked, this, [this] { chkBell_Click(); });
}

// Space anywhere in the window and Enter acknowledge; Escape is left alone.
void wAlerion::buildKeys() {
    // Key_Return and Key_Enter are both listed because the keypad Enter is a separate key. The
    // shortcut context limits them to focus inside this window.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] { cmdAck_Click(); });
    }
}

// Widths and the splitter position are stored in twips. The splitter position cannot be applied
// here because frmSepar has no height yet, so the event filter applies it at the first resize.
void wAlerion::restoreLayout() {
    const AlerionSettings s = AlerionSettings::Read();
    EventListView::SetWidthsTwips(lvwNack, s.nackColumns);
    EventListView::SetWidthsTwips(lvwAck, s.ackColumns);
    EventListView::SetWidthsTwips(lvwHisto, s.histoColumns);
    separTwips_ = s.separ;
    frmSepar->installEventFilter(this);
}

// Runs once, at the splitter's first resize with a positive height, and clamps the stored top
// height to the splitter's height. Example: a stored top of 300 px with a height of 500 gives
// sizes 300 and 200; with a height of 200 it gives 200 and 0.
bool wAlerion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frmSepar && event->type() == QEvent::Resize && !separPlaced_ && frmSepar->height() > 0) {
        separPlaced_ = true;
        const int top = std::min(EventListView::TwipsToPixels(this, separTwips_), frmSepar->height());
        frmSepar->setSizes({top, frmSepar->height() - top});
    }
    return QWidget::eventFilter(watched, event);
}

// The acknowledged list and the history list share the same acknowledged-column titles, and the
// list to acknowledge has its own set.
void wAlerion::Nationality() {
    ApplyNationality(this, true);
    TrappedCall("wAlerion.Nationality", [&] {
        setWindowTitle(GetText("1300"));
        for (QMenu* menu : {mnuFile, mnuEdit}) menu->setTitle(MenuCaptionOr(menu->objectName()));
        for (QAction* item : {mnuFileOpen, mnuFileClose, mnuFilePreview, mnuFilePreviewClose, mnuFilePrint,
                              mnuFileQuit, mnuEditCopy})
            item->setText(MenuCaptionOr(item->objectName()));
        const EventColumns::TextSource texts = EventColumns::StoreTexts();
        lists_.Ack().setTitles(EventColumns::Titles(EventColumns::AckTitles, texts));
        histo_.setTitles(EventColumns::Titles(EventColumns::AckTitles, texts));
        lists_.Nack().setTitles(EventColumns::Titles(EventColumns::NackTitles, texts));
    });
}

// Ignored once a close is under way. The acknowledgement is queued on the same worker as the
// ticks, so it runs after any tick in progress. The raw cycle pointer stays valid because the
// destructor resets worker_ before cycle_ goes.
void wAlerion::cmdAck_Click() {
    TrappedCall("wAlerion.cmdAck_Click", [&] {
        if (closing_)
            return;
        PollCycle* cycle = cycle_.get();
        worker_->Post([cycle] { return cycle->Acknowledge(); },
                      [this](int32_t result) { acknowledgementEnded(result); });
    });
}

// Qt has already changed the check state by the time clicked fires. Any state other than Checked,
// the grey one included, becomes Unticked, and showBell then turns tristate off because the value
// is no longer Grey.
void wAlerion::chkBell_Click() {
    TrappedCall("wAlerion.chkBell_Click", [&] {
        // Grey only until first used: from then on ticked or not.
        bell_.setValue(chkBell->checkState() == Qt::Checked ? AlarmBell::State::Ticked
                                                            : AlarmBell::State::Unticked);
        showBell();
    });
}

// An empty path means the file dialog was cancelled. The history pane and the report title are set
// before loading, so a failed load still leaves the history pane shown. A successful load scrolls
// to its last row.
void wAlerion::mnuFileOpen_Click() {
    TrappedCall("wAlerion.mnuFileOpen_Click", [&] {
        const QString path = GetFileName(GetText("32"), false, QString(), HistoFilesSettings::ReadDirectory(),
                                         GetText("23"), 2);
        if (path.isEmpty())
            return;
        panes->setCurrentWidget(lvwHisto);
        histoTitle_ = FilesPathsInstance().GetFilenameFromPath(path);
        Prvw->Document().setDocTitle(histoTitle_);
        if (const std::optional<HistoryFailure> failure = LoadHistoryFile(path, histo_)) {
            ReportError("wAlerion.mnuFileOpen_Click", failure->number);
            return;
        }
        if (histo_.Count() > 0)
            lvwHisto->scrollTo(histo_.index(histo_.Count() - 1, EventColumns::DateTime));
    });
}

// Leaves the history view entirely: the list and report are emptied, and index 0 brings back the
// live alarm lists.
void wAlerion::mnuFileClose_Click() {
    histo_.Clear();
    Prvw->Document().Clear();
    panes->setCurrentIndex(0);
}

// The history report of the history file shown, in the list's place.
void wAlerion::mnuFilePreview_Click() {
    TrappedCall("wAlerion.mnuFilePreview_Click", [&] {
        panes->setCurrentWidget(Prvw);
        Prvw->Document().setOutput(ePrtDestPreview);
        HistoPrint::Preview(*histoReport_, histo_);
    });
}

void wAlerion::mnuFilePreviewClose_Click() {
    panes->setCurrentWidget(lvwHisto);
}

// Cancelling the printer-only settings dialog prints nothing.
void wAlerion::mnuFilePrint_Click() {
    TrappedCall("wAlerion.mnuFilePrint_Click", [&] {
        if (!ShowPrintSettings(this, PrintSettingsMode::PrinterOnly))
            return;
        HistoPrint::Print(histo_, histoTitle_);
    });
}

// Close, preview and print while a history file is shown; closing the preview while it is.
void wAlerion::mnuFile_Opening() {
    const bool list = panes->currentWidget() == lvwHisto;
    const bool preview = panes->currentWidget() == Prvw;
    mnuFileClose->setEnabled(list || preview);
    mnuFilePreview->setEnabled(list);
    mnuFilePreviewClose->setEnabled(preview);
    mnuFilePrint->setEnabled(list || preview);
}

void wAlerion::mnuFileQuit_Click() {
    requestClose();
}

// Copy is only meaningful for the acknowledged list, so focus moving anywhere else disables it.
void wAlerion::focusChanged(QWidget* now) {
    mnuEditCopy->setEnabled(now == lvwAck);
}

// selectedRows gives rows in no guaranteed order, so they are sorted before RowsText. Example:
// selecting row 5 and then row 2 gives 5, 2, which is copied as rows 2 then 5.
void wAlerion::mnuEditCopy_Click() {
    TrappedCall("wAlerion.mnuEditCopy_Click", [&] {
        std::vector<int> rows;
        for (const QModelIndex& index : lvwAck->selectionModel()->selectedRows()) rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        QGuiApplication::clipboard()->setText(lists_.Ack().RowsText(rows));
    });
}

// ---- closing ----

void wAlerion::closeEvent(QCloseEvent* event) {
    if (closeAccepted_) {
        event->accept();
        return;
    }
    event->ignore();
    requestClose();
}

// The password of setting 13, when one is stored: true when the close may go on.
bool wAlerion::closePasswordGiven() {
    if (!PasswordIsSet(kClosePasswordTag))
        return true;
    wPassword ask(this);
    ask.exec();
    if (!ask.mbOk)
        return false;
    if (PasswordMatches(kClosePasswordTag, ask.Password()))
        return true;
    MsgBox(GetText("10104"), MsgIcon::Critical);
    return false;
}

// closing_ makes repeat requests do nothing. The password dialog runs its own event loop, so ticks
// keep running while it is up. After that, polling stops and the window is hidden at once; if a
// job is still on the worker, jobEnded calls finishClose when its result arrives.
void wAlerion::requestClose() {
    TrappedCall("wAlerion.Form_QueryUnload", [&] {
        if (closing_ || !closePasswordGiven())
            return;
        closing_ = true;
        tmrPoll->stop();
        cycle_->RequestStop();
        // The MDI frame is hidden rather than this widget alone, so no empty frame is left behind.
        if (QWidget* frame = parentWidget(); frame && qobject_cast<QMdiSubWindow*>(frame))
            frame->hide();
        else
            hide();
        if (!worker_->Busy())
            finishClose();
    });
}

// The worker is idle: the window goes.
void wAlerion::finishClose() {
    Unload();
    closeAccepted_ = true;
    QWidget* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (frame)
        frame->close();
    else
        close();
}

// unloaded_ guards against a second run, since both finishClose and the destructor call this. If
// the splitter was never placed, the position read at load is written back instead of a size taken
// from a splitter that was never laid out.
void wAlerion::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    TrappedCall("wAlerion.Form_Unload", [&] {
        tmrPoll->stop();
        // commError_ is a QPointer, so it is null if the warning window has already been deleted.
        if (commError_)
            commError_->deleteLater();
        host_.setMenusSuspended(false);
        if (QToolBar* toolbar = host_.Toolbar())
            toolbar->show();
        host_.setPanelText("Prompt", savedPrompt_);
        host_.setPanelText("NbrEvents", QString());
        AlerionSettings s;
        s.nackColumns = EventListView::WidthsTwips(lvwNack);
        s.ackColumns = EventListView::WidthsTwips(lvwAck);
        s.histoColumns = EventListView::WidthsTwips(lvwHisto);
        s.separ = separPlaced_ ? EventListView::PixelsToTwips(this, frmSepar->sizes().value(0)) : separTwips_;
        s.Write();
    });
}
