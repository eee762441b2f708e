#pragma once

#include <QDialog>
#include <functional>

#include "FactorySettings.h"
#include "TavoWindow.h"
#include "UnitWorker.h"

class MainWindowHost;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class TavoSession;
class VigilMemClass;

// The factory settings (FactorySettings.h), on two pages: 1 whether the unit transmits its events to
// the PC, with buttons that read the option from the unit and write it into the unit; 2 the company
// name, address and logo. Opened modally by the main window with the session and itself as host.
//
// Each page has its own pending flag. Apply (shown on page 2 only) applies the page shown when it is
// pending; OK applies every pending page, page 1 first, and closes when none failed; Cancel closes and
// keeps what was applied. Applying page 1 enables or disables the host's menu item mnuTrans.
//
// Reading the option from the unit runs on a worker; writing it reads the unit's whole configuration
// into a separate image first (with the progress window), and writes it back only after a complete
// read and the user's confirmation.
class wUsine : public QDialog, public TavoWindow {
public:
    wUsine(TavoSession& session, MainWindowHost& host, QWidget* parent = nullptr);

    void Nationality() override;

    // The shell's check that a unit is chosen and answers, before any exchange (the main window's).
    // Without one the unit is taken as answering.
    std::function<bool()> UnitCheck;

    // Applies the page shown when it is pending; false when it failed.
    bool Apply();
    int ShownPage() const { return shownPage_; }
    bool Busy() const { return busy_; }
    const FactorySettings& Settings() const { return settings_; }

    QTabBar* tbsTabs;
    QStackedWidget* stkPages;
    QFrame* frmPage[3];  // [1] transmission, [2] company; [0] unused
    QCheckBox* chkAlerion;
    QPushButton* cmdReadVigil;
    QPushButton* cmdWriteVigil;
    QLabel* lblHeading;
    QLabel* lblFlyLeaf[3];
    QWidget* txtFlyLeaf[3];  // 0 name and 2 logo: QLineEdit; 1 address: QPlainTextEdit
    QPushButton* cmdLogoFile;
    QPushButton* cmdButtons[3];  // 0 Cancel, 1 OK, 2 Apply

protected:
    void reject() override;  // Cancel and Escape; nothing while an exchange runs

private:
    void buildPage1();
    void buildPage2();
    void buildButtons();
    void layOut();
    void showSettings();
    QString flyLeafText(int index) const;
    void setFlyLeafText(int index, const QString& text);

    void tbsTabs_Click();
    void showPage(int page);
    void refreshApply();
    void chkAlerion_Click();
    void txtFlyLeaf_Change(int index);
    void cmdLogoFile_Click();
    void cmdReadVigil_Click();
    void readVigilEnded(int32_t result, bool on);
    void cmdWriteVigil_Click();
    int32_t runTransfer(VigilMemClass& image, int action);
    void cmdButtons_Click(int index);
    bool applyPage(int page);
    bool applyTransmission();
    bool applyCompany();
    void setBusy(bool busy);

    TavoSession& session_;
    MainWindowHost& host_;
    FactorySettings settings_;
    int shownPage_ = 0;
    bool showing_ = false;  // the controls are being filled: no edit
    bool busy_ = false;     // an exchange with the unit runs
    UnitWorker worker_{this};
};
