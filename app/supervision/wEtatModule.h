#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "BlinkPhase.h"
#include "MessageTurn.h"
#include "ModuleStatus.h"
#include "TavoWindow.h"
#include "UnitWorker.h"

class LampShape;
class MainWindowHost;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class TavoSession;

// The module status panel: the user picks one module of the unit (or all modules at once) in
// lstModNum and sees the live state of its lamps and horn, sends the module-level commands and forces
// single channels from a popup menu on each lamp. Opened modally by the main window with the session
// (link, unit number, configuration image for the channel labels) and the main window's panels (the
// "Prompt" text, restored when the panel closes).
//
// Every exchange runs on a worker (UnitWorker) in the order asked: the configured types at load, the
// detection of a picked module, the poll every second (tmrPoll) and the button commands. The window's
// thread only lays out and paints; tmrClign repaints the lamps every 150 ms from their stored codes.
// Results of an earlier selection are dropped, and a pending forcing is forgotten when another module
// is picked (ModuleStatus). A failed command is shown (text 10100 with its result), one message at a
// time; while a message or question is up, no poll starts. Closing while an exchange runs waits for it
// without blocking the window, then closes.
class wEtatModule : public QDialog, public TavoWindow {
public:
    wEtatModule(TavoSession& session, MainWindowHost& host, QWidget* parent = nullptr);
    ~wEtatModule() override;

    void Nationality() override;

    // Event handlers, public for the tests.
    void lstModNum_Click();  // the selection of lstModNum changed
    void tmrPoll_Timer();
    void tmrClign_Timer();
    void cmdBoutons_Click(int index);
    void lblVoyant_MouseDown(int lamp);  // right button on a lamp: the forcing popup
    void mnuModuleActiVoie_Click(int item);

    const ModuleStatus& Status() const { return status_; }
    // True while an exchange is queued or running.
    bool Busy() const { return worker_.Busy(); }
    // The channel of the lamp the popup was last opened on (1..24).
    int PopupChannel() const { return popupChannel_; }

    QListWidget* lstModNum;
    QLabel* lblModTitle[2];  // "Configured type", "Detected type"
    QLabel* lblModType[2];   // 0 configured type, 1 detected type
    LampShape* shpVoyant[ModuleStatus::kLamps];
    QLabel* lblVoyant[ModuleStatus::kLamps];
    LampShape* shpKlaxon;
    QPushButton* cmdBoutons[7];  // 0 close, 1 lamp test, 2 blink ack., 3 horn ack., 4 horn on, 5 off, 6 reset
    QTimer* tmrPoll;
    QTimer* tmrClign;
    QMenu* mnuModulePopup;
    QAction* mnuModuleActiVoie[ModuleStatus::kForcingItems + 1];  // 1..8
    QAction* mnuModuleSep;
    QAction* mnuModuleCancel;

protected:
    void reject() override;  // Escape: the close button
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QWidget* buildLampColumn(int column);
    void Load();
    void MiseEnFormeModule(int type);
    void showTypes();
    void paintLamps();
    void startDetection(int module);
    void detected(const ModuleStatus::Detection& detection);
    void configuredTypesRead(const ModuleStatus::ConfiguredTypes& types);
    void pollRead(const ModuleStatus::Reading& reading);
    void askAfterFailedPoll();
    void commandDone(int32_t result);
    void tell(const QString& text);
    bool closingAfterExchange();
    void finishClose();

    TavoSession& session_;
    MainWindowHost& host_;
    ModuleStatus status_;
    BlinkPhase phase_;
    MessageTurn messages_;
    QString promptAtLoad_;
    std::optional<QString> promptBeforeDetection_;
    int detectionsRunning_ = 0;
    int popupChannel_ = 0;
    bool closing_ = false;
    bool closed_ = false;
    UnitWorker worker_;  // last: destroyed first, it waits for the exchange in progress
};
