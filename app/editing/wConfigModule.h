#pragma once

#include <QDialog>

#include "ModuleCommSettings.h"
#include "TavoWindow.h"
#include "UnitWorker.h"

class MainWindowHost;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TavoSession;

// The communication settings of one module on the unit's field bus (ModuleCommSettings.h): slave
// number, bus speed, bus controller and, for a KT410, the acknowledgement option. Opened modally by
// the main window after its check that the unit answers; every value goes through the unit, nothing
// is kept on the PC.
//
// Choosing a module detects it and, for a KT410 or KT610, reads its settings; anything else, or a
// failed read, leaves the settings disabled. Apply and OK write the five settings and wait for the
// module to take them (command 39); a failure shows text 10100 and the dialog stays. Apply then
// chooses the module at its new slave number, which detects and reads it there; OK closes. Before a
// module is moved to a slave number where another module answers, the user confirms.
//
// Exchanges run on a worker; meanwhile the dialog shows the wait cursor, the host's "Prompt" panel
// text 10111 while a module is detected, and takes no click.
class wConfigModule : public QDialog, public TavoWindow {
public:
    wConfigModule(TavoSession& session, MainWindowHost& host, QWidget* parent = nullptr);

    void Nationality() override;

    bool Busy() const { return busy_; }
    int Module() const { return module_; }        // 0 for the entry of all modules
    int32_t ModuleType() const { return type_; }  // 0 when none was detected
    const ModuleCommFields& Fields() const { return fields_; }

    QFrame* frmFrames[2];  // 0 the module, 1 the settings lists
    QLabel* lblLabel[5];   // module, type, slave number, speed, bus controller
    QListWidget* lstModNum;
    QLineEdit* txtModType;
    QListWidget* lstSlave;
    QListWidget* lstBauds;
    QListWidget* lstBusCtl;
    QFrame* frmAcquit;
    QLabel* lblKT410;
    QCheckBox* chkAcquit;
    QPushButton* cmdBoutons[3];  // 0 Cancel, 1 Apply, 2 OK

protected:
    void reject() override;  // Cancel and Escape; nothing while an exchange runs

private:
    void buildControls();
    void layOut();
    void fillLists();

    void lstModNum_Click();
    void readingEnded(int module, const ModuleCommSettings::Reading& reading);
    void MiseAJourControles(int32_t type, bool settable);
    void refreshEnabled();
    void showFields();
    void lstSlave_Click();
    void lstBauds_Click();
    void lstBusCtl_Click();
    void chkAcquit_Click();
    void cmdBoutons_Click(int index);
    void store(bool close);
    void writeSettings(bool close);
    void storeEnded(int32_t result, bool close);
    void chooseModule(int module);
    void setBusy(bool busy);
    ModuleCommSettings comm();

    TavoSession& session_;
    MainWindowHost& host_;
    int module_ = 0;
    int32_t type_ = 0;
    ModuleCommFields fields_;
    bool settable_ = false;  // the module's settings were read and may be changed
    bool showing_ = false;   // the lists are being set from the fields: no edit
    bool busy_ = false;
    QString rememberedPrompt_;
    UnitWorker worker_{this};
};
