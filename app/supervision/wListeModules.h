#pragma once

#include <QDialog>
#include <atomic>

#include "MessageTurn.h"
#include "ModuleScan.h"
#include "ModuleStatus.h"
#include "TavoWindow.h"
#include "UnitWorker.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TavoSession;

// The module list: for the 64 module positions of the unit, the type held in the unit's configuration
// (lblConfig) beside the type found on the bus (lblReel), filled by a scan (ModuleScan) that the user
// starts and may stop. The cells stand in six columns of twelve (modules 1-12, 13-24, ... 61-64).
//
// The scan runs on a worker; each module's progress comes back to the window as it goes: "????" on
// yellow while it is detected, then the detected type's name on white ("?????" when the detection
// failed). Stop asks the scan to end before the next module; Close during a scan asks the same and
// closes once the scan has ended; the window keeps painting and answering meanwhile. A unit that stays
// busy ends the scan at once with text 10100 and the result 7. The window has no title-bar close box.
class wListeModules : public QDialog, public TavoWindow {
public:
    explicit wListeModules(TavoSession& session, QWidget* parent = nullptr);
    ~wListeModules() override;

    void Nationality() override;

    void cmdBoutons_Click(int index);  // 0 close, 1 start, 2 stop

    bool Running() const { return running_; }
    bool Busy() const { return worker_.Busy(); }

    // The background colours of lblReel: grey before detection, yellow while detected, white after.
    static QColor Grey();
    static QColor Yellow();
    static QColor White();
    static QColor ColourOf(const QLabel* label);

    QGroupBox* frmModule[ModuleStatus::kModules + 1];  // 1..64
    QLabel* lblNumero[ModuleStatus::kModules + 1];
    QLabel* lblConfig[ModuleStatus::kModules + 1];
    QLabel* lblReel[ModuleStatus::kModules + 1];
    QPushButton* cmdBoutons[3];

protected:
    void reject() override;  // Escape: the close button

private:
    void buildControls();
    void startScan();
    void configuredTypesRead(const ModuleStatus::ConfiguredTypes& types);
    void detecting(int module);
    void detected(const ModuleStatus::Detection& detection);
    void scanEnded(const ModuleScan::Outcome& outcome);
    void paintReel(int module, const QString& text, const QColor& colour);

    TavoSession& session_;
    MessageTurn messages_;
    std::atomic<bool> stopRequest_{false};
    bool closeRequest_ = false;
    bool running_ = false;
    UnitWorker worker_;  // last: destroyed first, it waits for the exchange in progress
};
