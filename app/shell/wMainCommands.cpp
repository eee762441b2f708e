// The menu and toolbar commands of the main window, and its closing.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSessionManager>
#include <algorithm>

#include "CommFunctions.h"
#include "ConfPreviewWindow.h"
#include "ConfigDiff.h"
#include "ConfigTransfer.h"
#include "ErrorHandling.h"
#include "GeneralSettings.h"
#include "Global.h"
#include "MainMenuLayout.h"
#include "MessageBoxes.h"
#include "MostRecentFilesClass.h"
#include "PrintWnd.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "ToolbarPrintTarget.h"
#include "VigilMemClass.h"
#include "WinPlace.h"
#include "wAlerion.h"
#include "wAskForSave.h"
#include "wConfigGest.h"
#include "wConfigImp.h"
#include "wConfigModule.h"
#include "wConfigPc.h"
#include "wEtatModule.h"
#include "wHelp.h"
#include "wHistoFile.h"
#include "wListeModules.h"
#include "wMain.h"
#include "wMaintenance.h"
#include "wPreview.h"
#include "wProgress.h"
#include "wSplash.h"
#include "wUnitCheck.h"
#include "wUsine.h"

namespace {

const std::map<QString, void (wMain::*)()>& commandTable() {
    static const std::map<QString, void (wMain::*)()> table = {
        {"mnuFileNew", &wMain::mnuFileNew_Click},
        {"mnuFileOpen", &wMain::mnuFileOpen_Click},
        {"mnuFileSave", &wMain::mnuFileSave_Click},
        {"mnuFileSaveAs", &wMain::mnuFileSaveAs_Click},
        {"mnuFileQuit", &wMain::mnuFileQuit_Click},
        {"mnuVigilSelect", &wMain::mnuVigilSelect_Click},
        {"mnuVigilRead", &wMain::mnuVigilRead_Click},
        {"mnuVigilWrite", &wMain::mnuVigilWrite_Click},
        {"mnuConfigPc", &wMain::mnuConfigPc_Click},
        {"mnuHelpSummary", &wMain::mnuHelpSummary_Click},
        {"mnuConfigGest", &wMain::mnuConfigGest_Click},
        {"mnuFilePreview", &wMain::mnuFilePreview_Click},
        {"mnuFilePrint", &wMain::mnuFilePrint_Click},
        {"mnuFilePrintSetup", &wMain::mnuFilePrintSetup_Click},
        {"mnuHelpIndex", &wMain::mnuHelpIndex_Click},
        {"mnuHelpFind", &wMain::mnuHelpFind_Click},
        {"mnuHelpAbout", &wMain::mnuHelpAbout_Click},
        {"mnuHelpCopyPicture", &wMain::mnuHelpCopyPicture_Click},
        {"mnuTrans", &wMain::mnuTrans_Click},
        {"mnuMaintVigil", &wMain::mnuMaintVigil_Click},
        {"mnuMaintListeModule", &wMain::mnuMaintListeModule_Click},
        {"mnuMaintAffectModule", &wMain::mnuMaintAffectModule_Click},
        {"mnuConfigUsine", &wMain::mnuConfigUsine_Click},
        {"mnuMaintCommModule", &wMain::mnuMaintCommModule_Click},
        {"mnuMaintHistRead", &wMain::mnuMaintHistRead_Click},
        {"mnuMaintHistFichier", &wMain::mnuMaintHistFichier_Click},
    };
    return table;
}

// "Changes compared with the unit's configuration of HH:MM:" and one line per part of the
// configuration that changes, with how many properties change in it.
QString DifferenceSummary(const VigilMemClass& unit, const VigilMemClass& written, const QDateTime& read) {
    const std::vector<ConfigDifference> differences = ConfigDiff::Compare(unit, written);
    if (differences.empty())
        return GetText("9047").arg(read.toString("HH:mm"));
    static const std::pair<const char*, const char*> kSections[] = {
        {"settings", "9050"}, {"printer", "9051"}, {"modules", "9052"},
        {"channels", "9053"}, {"texts", "9054"},   {"mirrors", "9055"},
    };
    QStringList lines{GetText("9046").arg(read.toString("HH:mm"))};
    for (const auto& [section, text] : kSections) {
        const auto changed = std::count_if(
            differences.begin(), differences.end(),
            [&](const ConfigDifference& d) { return ConfigDiff::SectionOf(d.property) == section; });
        if (changed > 0)
            lines << QString("  - %1: %2").arg(GetText(text)).arg(changed);
    }
    return lines.join('\n');
}

}  // namespace

void wMain::connectCommands() {
    for (const auto& [name, handler] : commandTable())
        connect(items_.value(name), &QAction::triggered, this,
                [this, handler = handler] { (this->*handler)(); });
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        connect(it.value(), &QAction::triggered, this, [this, key = it.key()] { tbrTools_ButtonClick(key); });
    // A session that ends closes the program without questions.
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { closingWithoutQuestions_ = true; });
}

void wMain::tbrTools_ButtonClick(const QString& key) {
    TrappedCall("wMain.tbrTools_ButtonClick", [&] {
        if (key == "mnuFilePrint" || key == "mnuFilePreview") {
            QMdiSubWindow* child = mdiArea_->activeSubWindow();
            if (auto* target = child ? dynamic_cast<ToolbarPrintTarget*>(child->widget()) : nullptr) {
                key == "mnuFilePrint" ? target->PrintFromToolbar() : target->PreviewFromToolbar();
                return;
            }
        }
        const auto it = commandTable().find(key);
        if (it != commandTable().end())
            (this->*(it->second))();
    });
}

// The question before losing changes: true when the image is not modified or the user agrees.
bool wMain::AskLoseChanges() {
    if (!session_->Configuration().Modified())
        return true;
    return MsgBox(GetText("10105") + "\n" + GetText("20"), MsgIcon::Exclamation, MsgButtons::OkCancel,
                  MsgAnswer::Cancel) == MsgAnswer::Ok;
}

// A unit is chosen and answers its status read.
bool wMain::UnitCheck() {
    if (!VerifVigil("1"))
        return false;
    wUnitCheck check(*session_, this);
    return check.Run();
}

bool wMain::openConfigurationFile(const QString& path) {
    VigilMemClass conf(&session_->Link());
    // A file that cannot be read is reported by the image; the current image then stays as it was.
    if (conf.ReadFromFile(path) != 0)
        return false;
    setPanelText("Prompt", path);
    session_->ReplaceConfiguration(std::move(conf), {ImageOrigin::File, QDateTime::currentDateTime()});
    session_->RecentFiles().Add(path);
    return true;
}

// The file dialog of the configuration files (filter text 31, its second filter), starting from the
// current file's folder and name.
QString wMain::askConfigurationFile(bool save, const QString& titleText) {
    const QString current = session_->Configuration().Filename();
    const QFileInfo info(current);
    return GetFileName(GetText("31"), save, info.fileName(),
                       current.isEmpty() ? QString() : info.absolutePath(), GetText(titleText), 2);
}

void wMain::mnuFileNew_Click() {
    TrappedCall("wMain.mnuFileNew_Click", [&] {
        if (!AskLoseChanges())
            return;
        setPanelText("Prompt", GetText("1001"));
        session_->ReplaceConfiguration(VigilMemClass(&session_->Link()));
    });
}

void wMain::mnuFileOpen_Click() {
    TrappedCall("wMain.mnuFileOpen_Click", [&] {
        if (!AskLoseChanges())
            return;
        const QString path = askConfigurationFile(false, "21");
        if (path.isEmpty())
            return;
        openConfigurationFile(path);
    });
}

void wMain::mnuFileSave_Click() {
    TrappedCall("wMain.mnuFileSave_Click", [&] {
        if (session_->Configuration().Filename().isEmpty()) {
            mnuFileSaveAs_Click();
            return;
        }
        session_->Configuration().SaveToFile();
        showDocumentTitle();
    });
}

void wMain::mnuFileSaveAs_Click() {
    TrappedCall("wMain.mnuFileSaveAs_Click", [&] {
        const QString path = askConfigurationFile(true, "22");
        if (path.isEmpty())
            return;
        if (session_->Configuration().SaveToFile(path) != 0)
            return;
        setPanelText("Prompt", path);
        session_->RecentFiles().Add(path);
        showDocumentTitle();
    });
}

void wMain::mnuFileQuit_Click() {
    close();
}

void wMain::mnuFileMRU_Click(int index) {
    TrappedCall("wMain.mnuFileMRU_Click", [&] {
        if (index < 1 || index > session_->RecentFiles().Count())
            return;
        const QString path = session_->RecentFiles().PathOf(session_->RecentFiles().At(index).tag);
        if (!QFileInfo(path).isFile()) {
            session_->RecentFiles().Delete(index);
            return;
        }
        if (!AskLoseChanges())
            return;
        openConfigurationFile(path);
    });
}

// The configuration report on screen: the open preview, or a new one; it shows the current image and
// reopens at the next start.
void wMain::mnuFilePreview_Click() {
    TrappedCall("wMain.mnuFilePreview_Click", [&] {
        QMdiSubWindow* frame = nullptr;
        for (QMdiSubWindow* child : mdiArea_->subWindowList())
            if (dynamic_cast<wPreview*>(child->widget()))
                frame = child;
        if (!frame)
            frame = qobject_cast<QMdiSubWindow*>(wPreview::Open(mdiArea_)->parentWidget());
        RefreshConfPreview();
        if (frame) {
            frame->showMaximized();
            mdiArea_->setActiveSubWindow(frame);
        }
        GeneralSettings::WritePreviewOpen(true);
    });
}

// The printer page of the print settings, then the configuration report on that printer.
void wMain::mnuFilePrint_Click() {
    TrappedCall("wMain.mnuFilePrint_Click", [&] {
        if (!ShowPrintSettings(this, PrintSettingsMode::PrinterOnly))
            return;
        wPreview::PrintReport(session_->Configuration());
    });
}

// Every page of the print settings; an open preview follows the new settings.
void wMain::mnuFilePrintSetup_Click() {
    TrappedCall("wMain.mnuFilePrintSetup_Click", [&] {
        if (ShowPrintSettings(this, PrintSettingsMode::Full))
            RefreshConfPreview();
    });
}

void wMain::mnuVigilSelect_Click() {
    TrappedCall("wMain.mnuVigilSelect_Click", [&] {
        const std::optional<UnitNumber> kept = session_->Unit();
        session_->SetUnit(std::nullopt);
        setPanelText("GestNum", "?");
        if (!VerifVigil(kept ? kept->text() : QString()))
            session_->SetUnit(kept);
        showUnitNumber();
    });
}

// Runs a whole transfer (0 read, 1 write) of the image with the unit in the progress window.
int wMain::runTransfer(VigilMemClass& conf, int action) {
    wProgress progress(this);
    progress.mclsConf = &conf;
    progress.nSlave = session_->UnitValue();
    progress.Action = action;
    progress.exec();
    // A transfer an error stopped has no result code of its own; it did not complete all the same.
    if (progress.Result() == 0 && !progress.Completed())
        return -1;
    return progress.Result();
}

void wMain::mnuVigilRead_Click() {
    TrappedCall("wMain.mnuVigilRead_Click", [&] {
        if (!UnitCheck())
            return;
        if (!AskLoseChanges())
            return;
        // A read that fails part-way leaves a partial image: the image of before then stays current,
        // rather than a half-read configuration that would pass for the unit's.
        VigilMemClass read(&session_->Link());
        if (runTransfer(read, 0) != 0)
            return;
        read.setModified(false);
        setPanelText("Prompt", "Vigil");
        const QDateTime now = QDateTime::currentDateTime();
        session_->RememberUnitConfiguration(*session_->Unit(), read, now);
        session_->ReplaceConfiguration(std::move(read), {ImageOrigin::Unit, now});
    });
}

void wMain::mnuVigilWrite_Click() {
    TrappedCall("wMain.mnuVigilWrite_Click", [&] {
        if (!UnitCheck())
            return;
        const VigilMemClass& conf = session_->Configuration();
        if (MsgBox(WriteQuestion(), MsgIcon::Exclamation, MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes)
            return;
        VigilMemClass written = conf;
        if (runTransfer(written, 1) != 0)
            return;
        session_->RememberUnitConfiguration(*session_->Unit(), written, QDateTime::currentDateTime());
        if (MsgBox(GetText("9060"), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes) == MsgAnswer::Yes)
            verifyWrite(written);
    });
}

// The question before a write: which unit, what is written (its source) and what it changes.
QString wMain::WriteQuestion() const {
    const VigilMemClass& conf = session_->Configuration();
    const UnitNumber unit = *session_->Unit();
    QStringList lines{GetText("9040").arg(unit.value()), QString()};
    const ImageOrigin origin = session_->ConfigurationOrigin();
    QString source;
    if (!conf.Filename().isEmpty())
        source = GetText("9041").arg(conf.Filename());
    else if (origin.kind == ImageOrigin::Unit)
        source = GetText("9042").arg(origin.when.toString("HH:mm"));
    else
        source = GetText("9043");
    if (conf.Modified() && origin.kind != ImageOrigin::New)
        source += ' ' + GetText("9044");
    lines << source;
    // The warning goes with what is written, not with where it came from: an image that holds
    // nothing more than a new one.
    if (ConfigDiff::Compare(VigilMemClass(), conf).empty())
        lines << QString() << GetText("9045");

    QDateTime read;
    if (const VigilMemClass* known = session_->KnownUnitConfiguration(unit, &read)) {
        lines << QString() << DifferenceSummary(*known, conf, read);
    } else {
        lines << QString() << GetText("9049").arg(ConfigTransfer::ObjectsToWrite(conf));
    }
    return lines.join('\n');
}

// Reads the unit back after a write and says whether it holds what was written.
void wMain::verifyWrite(const VigilMemClass& written) {
    VigilMemClass back(&session_->Link());
    if (runTransfer(back, 0) != 0)
        return;
    session_->RememberUnitConfiguration(*session_->Unit(), back, QDateTime::currentDateTime());
    const std::vector<ConfigDifference> differences = ConfigDiff::Compare(written, back);
    if (differences.empty()) {
        MsgBox(GetText("9061"), MsgIcon::Information);
        return;
    }
    QStringList lines{GetText("9062").arg(differences.size())};
    for (size_t i = 0; i < differences.size() && i < 10; ++i)
        lines << QString("%1: %2 -> %3")
                     .arg(differences[i].property, differences[i].before, differences[i].after);
    MsgBox(lines.join('\n'), MsgIcon::Exclamation);
}

// The event monitor, on a configuration read whole from the unit that allows event transmission.
void wMain::mnuTrans_Click() {
    TrappedCall("wMain.mnuTrans_Click", [&] {
        if (MsgBox(GetText("1380"), MsgIcon::Question, MsgButtons::OkCancel) != MsgAnswer::Ok)
            return;
        if (!UnitCheck())
            return;
        VigilMemClass conf(&session_->Link());
        if (runTransfer(conf, 0) != 0)
            return;
        conf.setModified(false);
        if (!conf.ValidationAlerion()) {
            MsgBox(GetText("1306"), MsgIcon::Critical);
            return;
        }
        wAlerion::Open(*session_, *this, std::move(conf));
    });
}

// The configuration editor on the session's image; after OK the question of what to do with the
// changed configuration. A Cancel after an Apply still announces the change the Apply made.
void wMain::mnuConfigGest_Click() {
    TrappedCall("wMain.mnuConfigGest_Click", [&] {
        bool cancelled = true;
        bool applied = false;
        {
            wConfigGest editor(session_->Configuration(), this);
            editor.exec();
            cancelled = editor.mbCancel;
            applied = editor.AppliedToImage();
        }
        if (!cancelled)
            AskAfterEdit();
        else if (applied)
            session_->ConfigurationEdited();
    });
}

void wMain::mnuConfigPc_Click() {
    TrappedCall("wMain.mnuConfigPc_Click", [&] {
        wConfigPc settings(session_->Link(), this);
        settings.RefreshConfPreview = [this] { RefreshConfPreview(); };
        settings.exec();
    });
}

// The maintenance dialog opens whenever the unit answers, even when its clock holds no date: it is
// where the clock is set.
void wMain::mnuMaintVigil_Click() {
    TrappedCall("wMain.mnuMaintVigil_Click", [&] {
        if (!UnitCheck())
            return;
        wMaintenance maintenance(*session_, this);
        maintenance.exec();
    });
}

void wMain::mnuMaintListeModule_Click() {
    TrappedCall("wMain.mnuMaintListeModule_Click", [&] {
        if (!UnitCheck())
            return;
        wListeModules modules(*session_, this);
        modules.exec();
    });
}

void wMain::mnuMaintAffectModule_Click() {
    TrappedCall("wMain.mnuMaintAffectModule_Click", [&] {
        if (!UnitCheck())
            return;
        wEtatModule status(*session_, *this, this);
        status.exec();
    });
}

void wMain::mnuConfigUsine_Click() {
    TrappedCall("wMain.mnuConfigUsine_Click", [&] {
        wUsine settings(*session_, *this, this);
        settings.UnitCheck = [this] { return UnitCheck(); };
        settings.exec();
    });
}

void wMain::mnuMaintCommModule_Click() {
    TrappedCall("wMain.mnuMaintCommModule_Click", [&] {
        if (!UnitCheck())
            return;
        wConfigModule settings(*session_, *this, this);
        settings.exec();
    });
}

// The history viewer on the unit's own history: the unit it reads is chosen first; whether it
// answers, the viewer finds out itself.
void wMain::mnuMaintHistRead_Click() {
    TrappedCall("wMain.mnuMaintHistRead_Click", [&] {
        if (!VerifVigil("1"))
            return;
        wHistoFile* viewer = wHistoFile::Open(*session_, *this, wHistoFile::Mode::Unit);
        viewer->VerifVigil = [this](const QString& proposal) { return VerifVigil(proposal); };
        viewer->mnuHistVigilRead_Click();
    });
}

// The history viewer on a history file of the PC, chosen at once.
void wMain::mnuMaintHistFichier_Click() {
    TrappedCall("wMain.mnuMaintHistFichier_Click",
                [&] { wHistoFile::Open(*session_, *this, wHistoFile::Mode::File)->mnuFileOpen_Click(); });
}

void wMain::showHelp(void (wHelp::*entryPoint)()) {
    // Help errors are ignored: the help window is a convenience.
    try {
        if (helpFile_.isEmpty())
            return;
        if (!help_)
            help_ = new wHelp(helpFile_);
        (help_->*entryPoint)();
    } catch (const std::exception&) {
    }
}

void wMain::mnuHelpSummary_Click() {
    showHelp(&wHelp::ShowContents);
}

void wMain::mnuHelpIndex_Click() {
    showHelp(&wHelp::ShowIndex);
}

void wMain::mnuHelpFind_Click() {
    showHelp(&wHelp::ShowSearch);
}

void wMain::mnuHelpAbout_Click() {
    TrappedCall("wMain.mnuHelpAbout_Click", [&] {
        wSplash about(this);
        about.ShowAbout();
    });
}

// The active child window's picture, or the whole main window's when no child is active, goes to
// the clipboard.
void wMain::mnuHelpCopyPicture_Click() {
    TrappedCall("wMain.mnuHelpCopyPicture_Click", [&] {
        QMdiSubWindow* child = mdiArea_->activeSubWindow();
        PrintWnd& capture = PrintWndInstance();
        capture.CopyToClipboard(child ? capture.CaptureForm(child) : capture.CaptureForm(this));
    });
}

bool wMain::OpenDocument(const QString& path) {
    return Trapped("wMain.OpenDocument", false, [&] {
        const QString suffix = QFileInfo(path).suffix();
        if (suffix.compare("cfg", Qt::CaseInsensitive) == 0)
            return openConfigurationFile(QFileInfo(path).absoluteFilePath());
        if (suffix.compare("his", Qt::CaseInsensitive) == 0)
            return wHistoFile::Open(*session_, *this, wHistoFile::Mode::File)
                ->OpenFile(QFileInfo(path).absoluteFilePath());
        MsgBox(QString("%1\n%2").arg(GetText("9003"), path), MsgIcon::Exclamation);
        return false;
    });
}

void wMain::AskAfterEdit() {
    TrappedCall("wMain.AskAfterEdit", [&] {
        int option = 3;
        {
            wAskForSave question(this);
            question.exec();
            option = question.SelectedOption();
        }
        switch (option) {
            case 0:
                mnuVigilWrite_Click();
                break;
            case 1:
                mnuFileSave_Click();
                break;
            case 2:
                mnuFileSaveAs_Click();
                break;
            default:
                break;
        }
        session_->ConfigurationEdited();
    });
}

void wMain::RefreshConfPreview() {
    TrappedCall("Global.RefreshConfPreview", [&] {
        for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
            if (auto* preview = dynamic_cast<ConfPreviewWindow*>(child->widget())) {
                preview->RefreshConfiguration(session_->Configuration());
                return;
            }
        }
    });
}

void wMain::closeEvent(QCloseEvent* event) {
    if (!unloaded_ && !closingWithoutQuestions_ && !QueryUnload()) {
        event->ignore();
        return;
    }
    Unload();
    event->accept();
}

// The questions before a close the user asked for (any close but the end of the session and the end
// of a cancelled login); false refuses the close.
bool wMain::QueryUnload() {
    if (ActiveChildName() == "wAlerion") {
        MsgBox(GetText("10106"), MsgIcon::Exclamation);
        return false;
    }
    // Asked only when something would be lost: changes to the configuration or to an open window's
    // document (a window marks those with its modified state).
    if (session_->Configuration().Modified() || AnyChildModified())
        return MsgBox(GetText("10105") + "\n" + GetText("20"), MsgIcon::Exclamation, MsgButtons::YesNo,
                      MsgAnswer::No) == MsgAnswer::Yes;
    return true;
}

bool wMain::AnyChildModified() const {
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    return std::any_of(children.begin(), children.end(), [](const QMdiSubWindow* child) {
        return child->isWindowModified() || (child->widget() && child->widget()->isWindowModified());
    });
}

// Saves the recent files and closes the help.
void wMain::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    TrappedCall("wMain.MDIForm_Unload", [&] { session_->RecentFiles().Save(IniFileName()); });
    TrappedCall("wMain.MDIForm_Unload", [&] { WinPlaceInstance().SaveWindow(this, IniFileName()); });
    if (help_)
        help_->close();
}
