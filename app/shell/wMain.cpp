/*
 * Builds the main frame from the shared layout tables: the menus, the toolbar keys and the status
 * panel definitions. Every action and label goes into a map keyed by its control name, so lookups,
 * enabling and captions all work by name. All enabling goes through setItemEnabled, which stores
 * the access grant in a "granted" property and combines it with the not-built-yet check and the
 * suspension flag. Suspending or rebuilding items can then bring back the stored grant. The
 * session's signals update the unit panel, the preview and the title. An event filter on the MDI
 * viewport restores and saves each child window's placement.
 */
#include "wMain.h"

#include <QAction>
#include <QChildEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "ErrorHandling.h"
#include "Global.h"
#include "IniFile.h"
#include "MainMenuLayout.h"
#include "MessageBoxes.h"
#include "MostRecentFilesClass.h"
#include "ProgramFiles.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "ToolbarImages.h"
#include "VigilMemClass.h"
#include "WinPlace.h"
#include "wHelp.h"

namespace {

bool isSeparatorItem(const QAction* item) {
    return item->isSeparator();
}

}  // namespace

wMain::wMain(std::unique_ptr<TavoComCtrl> link, QWidget* parent)
    : QMainWindow(parent), session_(std::make_unique<TavoSession>(std::move(link))) {
    setObjectName("wMain");
    setWindowTitle("TAVO");
    // Closing the main window does not delete it; deleting it is left to its owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    // The viewport sees every sub-window added to the area; eventFilter then hooks each one.
    mdiArea_->viewport()->installEventFilter(this);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    connectCommands();
    session_->RecentFiles().setChangedHandler([this] { showRecentFiles(); });
    connect(session_.get(), &TavoSession::unitChanged, this, &wMain::showUnitNumber);
    // A configuration change redraws the preview and then the title, in this connection order.
    connect(session_.get(), &TavoSession::configurationChanged, this, &wMain::RefreshConfPreview);
    connect(session_.get(), &TavoSession::configurationChanged, this, &wMain::showDocumentTitle);
}

wMain::~wMain() {
    // The child windows go first, while the session they were given (the link above all) still lives.
    qDeleteAll(mdiArea_->subWindowList());
    // help_ is a QPointer, so it is null once the help window has closed and deleted itself; only
    // a window still open is deleted here.
    if (help_)
        delete help_.data();
}

QAction* wMain::addNamedAction(const QString& name, QObject* owner) {
    auto* action = new QAction(name, owner);
    action->setObjectName(name);
    // QMap::insert replaces an earlier action of the same name in the map, so only the last one
    // stays reachable by name.
    items_.insert(name, action);
    return action;
}

void wMain::buildMenus() {
    // Entries are handled in list order, so a menu must come before the entries that name it as
    // their parent. An empty parent puts a menu or an item on the menu bar.
    for (const MainMenuEntry& entry : MainMenuEntries()) {
        QMenu* parentMenu = entry.parent.isEmpty() ? nullptr : menus_.value(entry.parent);
        switch (entry.kind) {
            case MainMenuEntry::Menu: {
                QMenu* menu = parentMenu ? parentMenu->addMenu(entry.name) : menuBar()->addMenu(entry.name);
                menu->setObjectName(entry.name);
                menu->menuAction()->setObjectName(entry.name);
                menus_.insert(entry.name, menu);
                items_.insert(entry.name, menu->menuAction());
                break;
            }
            case MainMenuEntry::Item: {
                QAction* item = addNamedAction(entry.name, this);
                QList<QKeySequence> keys;
                // The shortcut field may hold several key sequences joined by '|': "Ctrl+S|F2"
                // gives two shortcuts, and an empty field gives none.
                for (const QString& key : entry.shortcut.split('|', Qt::SkipEmptyParts))
                    keys << QKeySequence(key);
                item->setShortcuts(keys);
                if (parentMenu)
                    parentMenu->addAction(item);
                else
                    menuBar()->addAction(item);
                break;
            }
            case MainMenuEntry::Separator: {
                QAction* separator = parentMenu->addSeparator();
                // Only named separators enter items_, so only they can be looked up or hidden by
                // name.
                if (!entry.name.isEmpty()) {
                    separator->setObjectName(entry.name);
                    items_.insert(entry.name, separator);
                }
                break;
            }
        }
    }
    // This separator stays hidden until showRecentFiles has at least one entry to show.
    items_.value("mnuFileSepMRU")->setVisible(false);

    // The template of the recent-file items: never shown, its state is what new items start with.
    QAction* mruTemplate = new QAction("mnuFileMRU", this);
    mruTemplate->setObjectName("mnuFileMRU_0");
    mruTemplate->setVisible(false);
    menus_.value("mnuFile")->addAction(mruTemplate);
    // The template takes slot 0, so recent entry i is always shown by slot i+1.
    mnuFileMRU.push_back(mruTemplate);

    // Every item starts granted so that it gets a "granted" property. Items of windows not built
    // yet still come out disabled. The template is not in items_ and is handled on its own.
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        if (!isSeparatorItem(it.value()))
            setItemEnabled(it.value(), it.key(), true);
    setItemEnabled(mruTemplate, mruTemplate->objectName(), true);
}

void wMain::buildToolbar() {
    tbrTools = addToolBar("tbrTools");
    tbrTools->setObjectName("tbrTools");
    tbrTools->setMovable(false);
    tbrTools->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QString& key : MainToolbarKeys()) {
        auto* button = new QAction(key, tbrTools);
        button->setObjectName("tbrTools_" + key);
        button->setProperty("key", key);
        button->setToolTip(QString());
        // Each button is enabled under its key, which is a menu item name, so the not-built-yet
        // check matches that item.
        setItemEnabled(button, key, true);
        tbrTools->addAction(button);
        buttons_.insert(key, button);
    }
}

void wMain::buildStatusBar() {
    sbrStatus = statusBar();
    sbrStatus->setObjectName("sbrStatus");
    sbrStatus->setSizeGripEnabled(true);
    // The index counts all panels from 1, so an unkeyed panel is named by its position (the fifth
    // is sbrStatus_5). panels_ keeps one label per key, and a later panel with the same key
    // replaces the earlier one.
    int index = 0;
    for (const StatusPanelDef& def : MainStatusPanels()) {
        ++index;
        auto* panel = new QLabel(sbrStatus);
        panel->setObjectName("sbrStatus_" + (def.key.isEmpty() ? QString::number(index) : def.key));
        panel->setProperty("key", def.key);
        if (!def.tag.isEmpty())
            panel->setProperty("tag", def.tag);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setMargin(1);
        if (def.key == "Prompt") {
            // The prompt panel stretches over the free width; the other panels are permanent
            // widgets added in table order.
            sbrStatus->addWidget(panel, 1);
        } else {
            if (def.key == "SepEvents")
                panel->setFrameStyle(QFrame::NoFrame);
            // The event panels show only while a history viewer is open (it shows and hides them).
            if (def.key == "SepEvents" || def.key == "LblEvents" || def.key == "NbrEvents")
                panel->hide();
            if (def.key == "NbrEvents" || def.key == "GestNum")
                panel->setMinimumWidth(40);
            panel->setAlignment(Qt::AlignCenter);
            sbrStatus->addPermanentWidget(panel);
        }
        panels_.insert(def.key, panel);
    }
}

// Recent-file items are not in items_, so they are found by scanning mnuFileMRU; the template
// answers to mnuFileMRU_0.
QAction* wMain::MenuItem(const QString& name) const {
    if (QAction* item = items_.value(name))
        return item;
    for (QAction* item : mnuFileMRU)
        if (item->objectName() == name)
            return item;
    return nullptr;
}

QAction* wMain::ToolbarButton(const QString& key) const {
    return buttons_.value(key);
}

bool wMain::MenuEnable(const QString& item) const {
    const QAction* action = MenuItem(item);
    return action && action->isEnabled();
}

// The access level grants the item; it is enabled when its window exists too and no window holds the
// menus.
void wMain::setItemEnabled(QAction* item, const QString& name, bool enabled) {
    // The grant is stored apart from the enabled state so that setMenusSuspended and new recent
    // items can recover it later.
    item->setProperty("granted", enabled);
    item->setEnabled(enabled && !IsNotBuiltYet(name) && !menusSuspended_);
}

bool wMain::MenuGranted(const QString& item) const {
    const QAction* action = MenuItem(item);
    return action && action->property("granted").toBool();
}

// Overwrites every grant, the recent-file template's included, so items created later copy this
// value.
void wMain::setMenuEnable(bool enabled) {
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        if (!isSeparatorItem(it.value()))
            setItemEnabled(it.value(), it.key(), enabled);
    for (QAction* item : mnuFileMRU) setItemEnabled(item, item->objectName(), enabled);
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        setItemEnabled(it.value(), it.key(), enabled);
}

void wMain::setMenusSuspended(bool suspended) {
    // Each item is re-applied with its own stored grant, so grants survive a suspension. While
    // suspended, everything is disabled; afterwards each item is again enabled only when it is
    // granted and built.
    menusSuspended_ = suspended;
    const auto reapply = [this](QAction* item, const QString& name) {
        setItemEnabled(item, name, item->property("granted").toBool());
    };
    for (auto it = items_.cbegin(); it != items_.cend(); ++it)
        if (!isSeparatorItem(it.value()))
            reapply(it.value(), it.key());
    for (QAction* item : mnuFileMRU) reapply(item, item->objectName());
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) reapply(it.value(), it.key());
}

void wMain::setMenuEnable(const QString& item, bool enabled) {
    // One key may name both a menu item and a toolbar button; each is updated if it exists.
    if (QAction* action = MenuItem(item))
        setItemEnabled(action, item, enabled);
    if (QAction* button = buttons_.value(item))
        setItemEnabled(button, item, enabled);
}

QString wMain::PanelText(const QString& key) const {
    const QLabel* panel = panels_.value(key);
    return panel ? panel->text() : QString();
}

void wMain::setPanelText(const QString& key, const QString& text) {
    if (QLabel* panel = panels_.value(key))
        panel->setText(text);
}

void wMain::setPanelVisible(const QString& key, bool visible) {
    if (QLabel* panel = panels_.value(key))
        panel->setVisible(visible);
}

void wMain::showUnitNumber() {
    const std::optional<UnitNumber> unit = session_->Unit();
    setPanelText("GestNum", unit ? unit->text() : QString());
}

bool wMain::VerifVigil(const QString& proposal) {
    if (session_->Unit())
        return true;
    QString answer = proposal;
    // A proposal that is not a number reads as 0 and is clamped up to Min. An answer that does not
    // parse or lies above Reachable is asked for again, starting from that answer clamped. An
    // empty answer ends the loop with false.
    for (;;) {
        // A spin box over the numbers the link reaches.
        answer = InputNumberBox(GetText("10102"),
                                std::clamp(answer.toInt(), UnitNumber::Min, UnitNumber::Reachable),
                                UnitNumber::Min, UnitNumber::Reachable);
        if (answer.isEmpty())
            return false;
        const std::optional<UnitNumber> unit = UnitNumber::Parse(answer);
        if (unit && unit->value() <= UnitNumber::Reachable) {
            session_->SetUnit(unit);
            return true;
        }
    }
}

QString wMain::ActiveChildName() const {
    const QMdiSubWindow* child = mdiArea_->activeSubWindow();
    return child && child->widget() ? child->widget()->objectName() : QString();
}

void wMain::showToolbarPictures() {
    for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it)
        it.value()->setIcon(ToolbarImages::Picture(it.key(), style()));
}

// The recent-file items follow the list: item i shows entry i, new items start as the template.
void wMain::showRecentFiles() {
    const auto& entries = session_->RecentFiles().Entries();
    QMenu* fileMenu = menus_.value("mnuFile");
    // The vector holds one more item than the list, the template. Example: 4 items with the list
    // down to 1 entry deletes the last two; with 2 entries one item, mnuFileMRU_2, is added.
    while (mnuFileMRU.size() > entries.size() + 1) {
        delete mnuFileMRU.back();
        mnuFileMRU.pop_back();
    }
    while (mnuFileMRU.size() < entries.size() + 1) {
        const QAction* templ = mnuFileMRU.front();
        const int index = int(mnuFileMRU.size());
        auto* item = new QAction(this);
        item->setObjectName(QString("mnuFileMRU_%1").arg(index));
        // A new item copies the template's grant, so it follows the access level last set for all
        // items.
        setItemEnabled(item, item->objectName(), templ->property("granted").toBool());
        // The captured index is the item's slot, which is the 1-based number of the entry it
        // shows.
        connect(item, &QAction::triggered, this, [this, index] { mnuFileMRU_Click(index); });
        fileMenu->addAction(item);
        mnuFileMRU.push_back(item);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* item = mnuFileMRU[i + 1];
        item->setText(entries[i].caption);
        item->setProperty("tag", entries[i].tag);
        item->setVisible(true);
    }
    items_.value("mnuFileSepMRU")->setVisible(!entries.empty());
}

void wMain::Nationality() {
    try {
        for (auto it = items_.cbegin(); it != items_.cend(); ++it) {
            if (isSeparatorItem(it.value()))
                continue;
            bool found = false;
            // A caption missing from the text database falls back to the control name itself.
            const QString caption = MenuCaption(it.key(), &found);
            it.value()->setText(found ? caption : it.key());
        }
        for (QLabel* panel : panels_) {
            const QString tag = panel->property("tag").toString();
            if (tag.isEmpty())
                continue;
            panel->setText(GetText(tag));
            panel->setToolTip(GetToolTip(tag));
        }
        for (auto it = buttons_.cbegin(); it != buttons_.cend(); ++it) {
            bool found = false;
            const QString caption = MenuCaption(it.key(), &found);
            // A button keeps its old tooltip when its item has no caption.
            if (found)
                it.value()->setToolTip(QString(caption).remove('&'));
        }
        applyHelpAvailability();
        showDocumentTitle();
        session_->RecentFiles().setErrorMsg(GetText("9090"));
    } catch (const std::exception& e) {
        // On any error, the current language is cleared before the error is reported.
        SetCurrentLanguage(QString());
        ReportError("wMain.Nationality", ErrorNumberOf(e));
    }
}

// The title names the current configuration (its file, or where it came from) with a mark while it
// holds changes not saved; the system adds the program's name.
void wMain::showDocumentTitle() {
    TrappedCall("wMain.showDocumentTitle", [&] {
        const VigilMemClass& conf = session_->Configuration();
        QString name;
        if (!conf.Filename().isEmpty())
            name = QFileInfo(conf.Filename()).fileName();
        else if (session_->ConfigurationOrigin().kind == ImageOrigin::Unit)
            name = GetText("9071");
        else
            name = GetText("9070");
        // Qt shows the "[*]" placeholder as a mark only while the window is flagged as modified.
        setWindowTitle(name + "[*]");
        setWindowModified(conf.Modified());
    });
}

// The main window's placement of the last session, else maximised as at the first start.
void wMain::showPlaced() {
    // No saved show state in the ini file means there was no earlier placement, so the window
    // opens maximised.
    if (GetIniParam(WinPlace::SectionName(this), "ShowCmd", "").isEmpty()) {
        showMaximized();
        return;
    }
    WinPlaceInstance().RestoreWindow(this, IniFileName());
    show();
}

bool wMain::eventFilter(QObject* watched, QEvent* event) {
    // A child is a whole QMdiSubWindow only once polished (ChildAdded comes from its constructor).
    if (watched == mdiArea_->viewport() && event->type() == QEvent::ChildPolished) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
            child->installEventFilter(this);
    } else if (auto* child = qobject_cast<QMdiSubWindow*>(watched)) {
        // The "placed" mark limits the restore to the first Show, so later shows keep the user's
        // placement.
        if (event->type() == QEvent::Show && !child->property("placed").toBool()) {
            child->setProperty("placed", true);
            TrappedCall("wMain.RestoreChildWindow",
                        [&] { WinPlaceInstance().RestoreWindow(child, IniFileName()); });
        } else if (event->type() == QEvent::Close) {
            TrappedCall("wMain.SaveChildWindow",
                        [&] { WinPlaceInstance().SaveWindow(child, IniFileName()); });
        }
    }
    // The filter never consumes an event; each one goes on to normal handling.
    return QMainWindow::eventFilter(watched, event);
}

void wMain::applyHelpAvailability() {
    // The guide in the user's language, or the English one when that language has none.
    helpFile_ = ProgramFile(GetText("1"));
    // When neither file is found, helpFile_ stays empty.
    if (helpFile_.isEmpty())
        helpFile_ = ProgramFile(QStringLiteral("tavo-help.html"));
    // Without a guide, the three help items, their separator and the toolbar's index button are
    // hidden.
    const bool available = !helpFile_.isEmpty();
    for (const char* item : {"mnuHelpSummary", "mnuHelpIndex", "mnuHelpFind", "mnuHelpSep1"})
        items_.value(item)->setVisible(available);
    buttons_.value("mnuHelpIndex")->setVisible(available);
}
