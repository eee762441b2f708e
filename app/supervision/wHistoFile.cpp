// The history viewer: building, the file commands, the unit's history, closing.
#include "wHistoFile.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "AlerionSettings.h"
#include "BackgroundReport.h"
#include "CommFunctions.h"
#include "ErrorHandling.h"
#include "EventColumns.h"
#include "EventListView.h"
#include "Global.h"
#include "HistoFilesSettings.h"
#include "HistoPrint.h"
#include "MainWindowHost.h"
#include "MessageBoxes.h"
#include "Nationality.h"
#include "Preview21.h"
#include "PreviewDocument.h"
#include "SortList.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "UnitHistoryCommands.h"
#include "UnitWorker.h"
#include "VigilMemClass.h"
#include "WindowControls.h"
#include "wConfigImp.h"
#include "wHistoProgress.h"
#include "wUnitCheck.h"

namespace {

// What the unit's history is called in the caption, the "Prompt" panel and the proposed file name.
const QString kUnitTitle = QStringLiteral("Vigil");

const char* const kEventPanels[] = {"SepEvents", "LblEvents", "NbrEvents"};

}  // namespace

wHistoFile* wHistoFile::Open(TavoSession& session, MainWindowHost& host, Mode mode) {
    auto* window = new wHistoFile(session, host, mode);
    QMdiArea* area = host.MdiArea();
    if (!area) {
        window->showMaximized();
        return window;
    }
    QMdiSubWindow* frame = area->addSubWindow(window);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // The panels show the count of the viewer the user works in.
    QObject::connect(area, &QMdiArea::subWindowActivated, window, [window, frame](QMdiSubWindow* active) {
        if (active == frame)
            window->showCount();
    });
    frame->showMaximized();
    return window;
}

wHistoFile::wHistoFile(TavoSession& session, MainWindowHost& host, Mode mode, QWidget* parent)
    : QWidget(parent), session_(session), host_(host), mode_(mode), worker_(std::make_unique<UnitWorker>()) {
    setObjectName("wHistoFile");
    setAttribute(Qt::WA_DeleteOnClose);
    liveViewers().push_back(this);
    buildMenus();
    lvwHisto = EventListView::New(this, "lvwHisto", 1330, &histo_,
                                  [this](int column) { lvwHisto_ColumnClick(column); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(mnuBar);
    layout->addWidget(lvwHisto, 1);
    // The report stands in front of the list, in its place, while it is shown.
    Prvw = new Preview21(this);
    Prvw->setObjectName("Prvw");
    Prvw->hide();
    lvwHisto->installEventFilter(this);
    histoReport_ = new BackgroundReport(*Prvw, "PrintHistoClass.DoPrintHisto", this);
    connect(histoReport_, &BackgroundReport::Shown, this, &wHistoFile::reportShown);
    connect(Prvw, &Preview21::CallPrint, this, [this] { mnuFilePrint_Click(); });
    connect(Prvw, &Preview21::ClosePreview, this, [this] {
        mnuFilePreviewClose_Click();
        Prvw->Document().Clear();
    });
    Load();
}

wHistoFile::~wHistoFile() {
    delete histoReport_;  // stops the report's build and waits for it, before Prvw goes
    histoReport_ = nullptr;
    worker_.reset();  // waits for the job in progress: nothing runs on this window after this
    Unload();
    liveViewers().removeOne(this);
}

// Every viewer from its construction to its destruction, on the windows' thread.
QList<wHistoFile*>& wHistoFile::liveViewers() {
    static QList<wHistoFile*> viewers;
    return viewers;
}

void wHistoFile::buildMenus() {
    mnuBar = new QMenuBar(this);
    mnuBar->setObjectName("mnuBar");
    mnuFile = mnuBar->addMenu("mnuFile");
    mnuFile->setObjectName("mnuFile");
    mnuFileOpen = NewMenuItem(this, mnuFile, "mnuFileOpen");
    mnuFileSaveAs = NewMenuItem(this, mnuFile, "mnuFileSaveAs");
    mnuFileClose = NewMenuItem(this, mnuFile, "mnuFileClose");
    mnuFilePreview = NewMenuItem(this, mnuFile, "mnuFilePreview");
    mnuFilePreviewClose = NewMenuItem(this, mnuFile, "mnuFilePreviewClose");
    mnuFilePrint = NewMenuItem(this, mnuFile, "mnuFilePrint");
    mnuFilePrintSetup = NewMenuItem(this, mnuFile, "mnuFilePrintSetup");
    mnuFile->addSeparator();
    mnuFileCloseHisto = NewMenuItem(this, mnuFile, "mnuFileCloseHisto");

    mnuHistVigil = mnuBar->addMenu("mnuHistVigil");
    mnuHistVigil->setObjectName("mnuHistVigil");
    mnuHistVigilRead = NewMenuItem(this, mnuHistVigil, "mnuHistVigilRead");
    mnuHistVigilPrintBus = NewMenuItem(this, mnuHistVigil, "mnuHistVigilPrintBus");
    mnuHistVigilClear = NewMenuItem(this, mnuHistVigil, "mnuHistVigilClear");
    mnuHistVigilSave = NewMenuItem(this, mnuHistVigil, "mnuHistVigilSave");
    mnuHistVigil->addSeparator();
    mnuHistVigilPreview = NewMenuItem(this, mnuHistVigil, "mnuHistVigilPreview");
    mnuHistVigilPreviewClose = NewMenuItem(this, mnuHistVigil, "mnuHistVigilPreviewClose");
    mnuHistVigilPrint = NewMenuItem(this, mnuHistVigil, "mnuHistVigilPrint");
    mnuHistVigilPrintSetup = NewMenuItem(this, mnuHistVigil, "mnuHistVigilPrintSetup");

    // File mode has no unit menu, unit mode no File menu.
    mnuFile->menuAction()->setVisible(mode_ == Mode::File);
    mnuHistVigil->menuAction()->setVisible(mode_ == Mode::Unit);

    // Until the preview is first shown, closing it has no sense.
    mnuFilePreviewClose->setEnabled(false);
    mnuHistVigilPreviewClose->setEnabled(false);

    connect(mnuFile, &QMenu::aboutToShow, this, [this] { mnuFile_Opening(); });
    connect(mnuHistVigil, &QMenu::aboutToShow, this, [this] { mnuHistVigil_Opening(); });
    connect(mnuFileOpen, &QAction::triggered, this, [this] { mnuFileOpen_Click(); });
    connect(mnuFileSaveAs, &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
    connect(mnuFileCloseHisto, &QAction::triggered, this, [this] { mnuFileCloseHisto_Click(); });
    connect(mnuHistVigilRead, &QAction::triggered, this, [this] { mnuHistVigilRead_Click(); });
    connect(mnuHistVigilPrintBus, &QAction::triggered, this, [this] { mnuHistVigilPrintBus_Click(); });
    connect(mnuHistVigilClear, &QAction::triggered, this, [this] { mnuHistVigilClear_Click(); });
    connect(mnuHistVigilSave, &QAction::triggered, this, [this] { mnuFileSaveAs_Click(); });
    // The unit menu's preview and print items do what the File menu's do.
    for (QAction* item : {mnuFilePreview, mnuHistVigilPreview})
        connect(item, &QAction::triggered, this, [this] { mnuFilePreview_Click(); });
    for (QAction* item : {mnuFilePreviewClose, mnuHistVigilPreviewClose})
        connect(item, &QAction::triggered, this, [this] { mnuFilePreviewClose_Click(); });
    for (QAction* item : {mnuFilePrint, mnuHistVigilPrint})
        connect(item, &QAction::triggered, this, [this] { mnuFilePrint_Click(); });
    for (QAction* item : {mnuFilePrintSetup, mnuHistVigilPrintSetup})
        connect(item, &QAction::triggered, this, [this] { mnuFilePrintSetup_Click(); });
}

// The widths of last time, the history folder, the main window's toolbar hidden and its event panels
// shown, the texts; the caption starts empty.
void wHistoFile::Load() {
    TrappedCall("wHistoFile.Form_Load", [&] {
        EventListView::SetWidthsTwips(lvwHisto, AlerionSettings::ReadHistoColumns());
        histoDirectory_ = HistoFilesSettings::ReadDirectory();
        savedPrompt_ = host_.PanelText("Prompt");
        host_.setPanelText("Prompt", QString());
        if (QToolBar* toolbar = host_.Toolbar())
            toolbar->hide();
        for (const char* panel : kEventPanels) host_.setPanelVisible(panel, true);
        showCount();
        Nationality();
        setWindowTitle(QString());
    });
}

void wHistoFile::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    TrappedCall("wHistoFile.Form_Unload", [&] {
        host_.setPanelText("Prompt", savedPrompt_);
        if (!otherViewerOpen()) {
            for (const char* panel : kEventPanels) host_.setPanelVisible(panel, false);
            if (QToolBar* toolbar = host_.Toolbar())
                toolbar->show();
        }
        AlerionSettings::WriteHistoColumns(EventListView::WidthsTwips(lvwHisto));
        mclsConf_.reset();
    });
}

// Another history viewer still open keeps the panels and the toolbar as they are.
bool wHistoFile::otherViewerOpen() const {
    // Looked up in the list of live viewers, not through the area's frames: when the main window
    // goes, this runs from a viewer's destructor while its frame is being destroyed, and a frame in
    // that state must not be asked for anything.
    return std::any_of(liveViewers().begin(), liveViewers().end(), [this](const wHistoFile* viewer) {
        return viewer != this && &viewer->host_ == &host_ && !viewer->unloaded_ && !viewer->closing_;
    });
}

void wHistoFile::Nationality() {
    ApplyNationality(this, true);
    TrappedCall("wHistoFile.Nationality", [&] {
        for (QMenu* menu : {mnuFile, mnuHistVigil}) menu->setTitle(MenuCaptionOr(menu->objectName()));
        for (QAction* item : findChildren<QAction*>())
            if (item->objectName().startsWith("mnu") && !item->isSeparator())
                item->setText(MenuCaptionOr(item->objectName()));
        histo_.setTitles(EventColumns::Titles(EventColumns::AckTitles, EventColumns::StoreTexts()));
    });
}

bool wHistoFile::Busy() const {
    return worker_ && worker_->Busy();
}

void wHistoFile::showCount() {
    host_.setPanelText("NbrEvents", count_);
}

// ---- jobs on the worker ----

template <class Job, class Done>
void wHistoFile::post(const QString& where, Job job, Done done) {
    setCursor(Qt::WaitCursor);
    worker_->Post(
        where, std::move(job),
        [this, where, done = std::move(done)](auto&... result) mutable {
            if (!closing_)
                TrappedCall(where, [&] { done(result...); });
            jobFinished();
        },
        [this] { jobFinished(); });
}

// After every job: once the worker is idle, the pointer comes back, and the window closes when a close
// waited for the job, else tells that what the jobs did is shown.
void wHistoFile::jobFinished() {
    if (Busy())
        return;
    unsetCursor();
    if (closing_)
        finishClose();
    else
        emit jobEnded();
}

void wHistoFile::closeEvent(QCloseEvent* event) {
    if (closeAccepted_ || !Busy()) {
        Unload();
        event->accept();
        return;
    }
    // The job in progress ends first; the window goes then.
    event->ignore();
    closing_ = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->hide();
    else
        hide();
}

void wHistoFile::finishClose() {
    closeAccepted_ = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// ---- the File menu ----

// Open, close, preview and print setup while the preview is hidden, closing the preview while it is
// shown; none of the list's commands while a job runs.
void wHistoFile::mnuFile_Opening() {
    const bool list = !Busy() && !PreviewShown();
    for (QAction* item : {mnuFileOpen, mnuFileClose, mnuFilePreview, mnuFilePrintSetup})
        item->setEnabled(list);
    mnuFilePreviewClose->setEnabled(PreviewShown());
    mnuFilePrint->setEnabled(!Busy());
    mnuFileSaveAs->setEnabled(!Busy() && !incomplete_);
}

// Reading and erasing change the list: like Open in the File menu, only while the list is shown, so a
// preview shown is never left behind the list it was made of.
void wHistoFile::mnuHistVigil_Opening() {
    for (QAction* item : {mnuHistVigilRead, mnuHistVigilClear}) item->setEnabled(!Busy() && !PreviewShown());
    mnuHistVigilPrintBus->setEnabled(!Busy());
    mnuHistVigilSave->setEnabled(!Busy() && !incomplete_);
    for (QAction* item : {mnuHistVigilPreview, mnuHistVigilPrintSetup})
        item->setEnabled(!Busy() && !PreviewShown());
    mnuHistVigilPreviewClose->setEnabled(PreviewShown());
    mnuHistVigilPrint->setEnabled(!Busy());
}

// ---- preview and print ----

bool wHistoFile::PreviewShown() const {
    return Prvw->isVisibleTo(this);
}

bool wHistoFile::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvwHisto && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        Prvw->setGeometry(lvwHisto->geometry());
    return QWidget::eventFilter(watched, event);
}

// The report of the list as it is shown (its order), titled with the caption, in front of the list.
void wHistoFile::mnuFilePreview_Click() {
    TrappedCall("wHistoFile.mnuFilePreview_Click", [&] {
        if (Busy())
            return;
        Prvw->setGeometry(lvwHisto->geometry());
        Prvw->show();
        Prvw->raise();
        Prvw->Document().setOutput(ePrtDestPreview);
        Prvw->Document().setDocTitle(DocTitle());
        HistoPrint::Preview(*histoReport_, histo_);
    });
}

void wHistoFile::mnuFilePreviewClose_Click() {
    Prvw->hide();
}

// The printer page of the print settings, then the report on that printer.
void wHistoFile::mnuFilePrint_Click() {
    TrappedCall("wHistoFile.mnuFilePrint_Click", [&] {
        if (Busy() || !ShowPrintSettings(this, PrintSettingsMode::PrinterOnly))
            return;
        HistoPrint::Print(histo_, DocTitle());
    });
}

// Every page of the print settings; a preview shown follows the new settings.
void wHistoFile::mnuFilePrintSetup_Click() {
    TrappedCall("wHistoFile.mnuFilePrintSetup_Click", [&] {
        if (ShowPrintSettings(this, PrintSettingsMode::Full) && PreviewShown())
            mnuFilePreview_Click();
    });
}

void wHistoFile::mnuFileOpen_Click() {
    TrappedCall("wHistoFile.mnuFileOpen_Click", [&] {
        if (Busy())
            return;
        host_.setPanelText("NbrEvents", QString());
        const QString path = GetFileName(GetText("32"), false, QString(), histoDirectory_, GetText("23"), 2);
        if (path.isEmpty())
            return;
        OpenFile(path);
    });
}

bool wHistoFile::OpenFile(const QString& path) {
    if (Busy())
        return false;
    // A sorted list stays sorted: the lines come sorted from the worker.
    const bool sorted = histo_.Sorted();
    const int column = histo_.SortColumn();
    const Qt::SortOrder order = histo_.SortOrder();
    // The file's lines are made into list lines on the worker too: for a year's file that is a good
    // part of the time, and the window's thread then only takes them.
    post(
        "wHistoFile.mnuFileOpen_Click",
        [path, sorted, column, order] {
            HistoryFileLines read = ReadHistoryFile(path);
            auto opened = std::make_shared<OpenedFile>();
            opened->failure = read.failure;
            if (read.failure)
                return opened;
            if (sorted)
                EventTableModel::SortLines(read.lines, column, order);
            opened->rows = EventTableModel::NewRows(std::move(read.lines));
            return opened;
        },
        [this, path](const std::shared_ptr<OpenedFile>& opened) { fileRead(path, *opened); });
    return true;
}

// The loaded file replaces the list; a file that cannot be read leaves the list as it was.
void wHistoFile::fileRead(const QString& path, OpenedFile& opened) {
    if (opened.failure) {
        ReportError("wHistoFile.mnuFileOpen_Click", opened.failure->number);
        return;
    }
    histo_.Replace(std::move(opened.rows));
    ++listVersion_;
    incomplete_ = false;
    lvwHisto->show();
    EventListView::ShowSortIndicator(lvwHisto, histo_);
    if (histo_.Count() > 0)
        lvwHisto->scrollTo(histo_.index(histo_.Count() - 1, EventColumns::DateTime));
    setWindowTitle(QFileInfo(path).fileName());
    host_.setPanelText("Prompt", path);
    count_ = QString::number(histo_.Count());
    showCount();
}

void wHistoFile::mnuFileSaveAs_Click() {
    TrappedCall("wHistoFile.mnuFileSaveAs_Click", [&] {
        if (Busy())
            return;
        if (incomplete_) {
            MsgBox(incompleteText_, MsgIcon::Exclamation);
            return;
        }
        const QString path =
            GetFileName(GetText("32"), true, windowTitle(), histoDirectory_, GetText("24"), 2);
        if (path.isEmpty())
            return;
        SaveAs(path);
    });
}

bool wHistoFile::SaveAs(const QString& path) {
    if (Busy() || incomplete_)
        return false;
    // The worker reads the list while the window only shows it: no command changes it meanwhile.
    const EventTableModel* list = &histo_;
    post(
        "wHistoFile.mnuFileSaveAs_Click", [list, path] { return SaveHistoryFile(path, *list); },
        [](const std::optional<HistoryFailure>& failure) {
            if (failure)
                ReportError("wHistoFile.mnuFileSaveAs_Click", failure->number);
        });
    return true;
}

void wHistoFile::mnuFileClose_Click() {
    TrappedCall("wHistoFile.mnuFileClose_Click", [&] {
        if (Busy())
            return;
        histo_.Clear();
        ++listVersion_;
        incomplete_ = false;
        lvwHisto->hide();
        count_.clear();
        showCount();
    });
}

void wHistoFile::mnuFileCloseHisto_Click() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// ---- sorting ----

void wHistoFile::lvwHisto_ColumnClick(int column) {
    TrappedCall("wHistoFile.lvwHisto_ColumnClick", [&] {
        const SortChoice choice = NextSort(histo_, column);
        if (Busy() || !choice.valid) {
            EventListView::ShowSortIndicator(lvwHisto, histo_);
            return;
        }
        const EventTableModel* list = &histo_;
        const quint64 version = listVersion_;
        post(
            "wHistoFile.lvwHisto_ColumnClick",
            [list, choice] { return list->SortedRows(choice.column, choice.order); },
            [this, version, choice](const std::vector<int>& rows) {
                if (version == listVersion_)
                    histo_.ApplySort(rows, choice.column, choice.order);
                EventListView::ShowSortIndicator(lvwHisto, histo_);
            });
    });
}

// ---- the unit's history ----

void wHistoFile::mnuHistVigilRead_Click() {
    TrappedCall("wHistoFile.mnuHistVigilRead_Click", [&] {
        if (Busy())
            return;
        if (VerifVigil && !VerifVigil("1"))
            return;
        startUnitRead();
    });
}

// First whether the unit answers at all (its status), on the worker.
void wHistoFile::startUnitRead() {
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    post(
        "wHistoFile.mnuHistVigilRead_Click", [link, unit] { return AskUnit(*link, unit); },
        [this](const UnitAnswer& answer) { unitAnswered(answer); });
}

// The unit answers: its configuration the first time (for the scribe texts), then its history, each
// with the progress window.
void wHistoFile::unitAnswered(const UnitAnswer& answer) {
    if (!answer.Answered()) {
        // What went wrong in plain words, and on which device, as every unit check says it.
        MsgBox(wUnitCheck::FailureText(answer), MsgIcon::Critical);
        return;
    }
    if (!mclsConf_ && !readConfiguration())
        return;
    histo_.Clear();
    ++listVersion_;
    incomplete_ = false;
    setWindowTitle(kUnitTitle);
    host_.setPanelText("Prompt", kUnitTitle);
    count_.clear();
    showCount();

    UnitHistoryReader reader(session_.Link(), session_.UnitValue(), mclsConf_.get(),
                             EventColumns::StoreTexts());
    wHistoProgress progress(reader, this);
    progress.Worker = worker_.get();
    progress.exec();
    UnitHistoryRead read = progress.Outcome();
    showUnitRead(read);
}

// A configuration read that did not complete is not kept: its scribe texts would be partly missing.
bool wHistoFile::readConfiguration() {
    auto conf = std::make_unique<VigilMemClass>(&session_.Link());
    wProgress progress(this);
    progress.mclsConf = conf.get();
    progress.nSlave = session_.UnitValue();
    progress.Action = 0;
    progress.Worker = worker_.get();
    progress.exec();
    if (progress.Result() != 0 || !progress.Completed())
        return false;
    conf->setModified(false);
    mclsConf_ = std::move(conf);
    return true;
}

void wHistoFile::showUnitRead(UnitHistoryRead& read) {
    if (read.errorNumber != 0)
        ReportError("wHistoFile.mnuHistVigilRead_Click", read.errorNumber);
    if (read.statusFailed) {
        if (read.result == eCommErrAbort)
            return;  // stopped by the user before anything was read
        // The unit answered a moment ago and no longer does.
        MsgBox(GetText("10100"), MsgIcon::Critical);
        mnuFileCloseHisto_Click();
        return;
    }
    const bool complete = read.Complete();
    const int count = read.Read();
    histo_.Append(std::move(read.lines));
    lvwHisto->show();
    if (complete) {
        count_ = QString::number(histo_.Count());
        showCount();
        return;
    }
    incomplete_ = true;
    const QString text = incompleteText_ = GetText("1392").arg(count).arg(read.stored);
    count_ = QString("%1/%2").arg(count).arg(read.stored);
    showCount();
    host_.setPanelText("Prompt", text);
    if (read.result == eCommErrAbort)
        MsgBox(text, MsgIcon::Exclamation);
    else
        MsgBox(GetText("10100") + "\n" + text, MsgIcon::Critical);
}

void wHistoFile::mnuHistVigilClear_Click() {
    TrappedCall("wHistoFile.mnuHistVigilClear_Click", [&] {
        if (Busy())
            return;
        if (VerifVigil && !VerifVigil("1"))
            return;
        if (MsgBox(GetText("1393"), MsgIcon::Question, MsgButtons::OkCancel, MsgAnswer::Cancel) !=
            MsgAnswer::Ok)
            return;
        // Waited for, so that the reading that follows sees what the unit holds after the erase.
        sendCommand("wHistoFile.mnuHistVigilClear_Click", EraseUnitHistory, [this] { startUnitRead(); });
    });
}

void wHistoFile::mnuHistVigilPrintBus_Click() {
    TrappedCall("wHistoFile.mnuHistVigilPrintBus_Click", [&] {
        if (Busy())
            return;
        if (VerifVigil && !VerifVigil("1"))
            return;
        sendCommand("wHistoFile.mnuHistVigilPrintBus_Click", PrintUnitHistory, {});
    });
}

void wHistoFile::sendCommand(const QString& where, UnitHistoryCommand command,
                             std::function<void()> accepted) {
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    post(
        where, [link, unit, command] { return command(*link, unit); },
        [accepted](int32_t result) {
            if (result != 0) {
                MsgBox(GetText("10100"), MsgIcon::Exclamation);
                return;
            }
            if (accepted)
                accepted();
        });
}
