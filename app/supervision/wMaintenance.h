#pragma once

#include <QDialog>

#include "ClockFields.h"
#include "Maintenance.h"
#include "MessageBoxes.h"
#include "MessageTurn.h"
#include "TavoWindow.h"
#include "UnitWorker.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class TavoSession;

// The maintenance dialog, on two pages. The first shows the unit's clock, read every second (tmrRead),
// and its firmware version, and sets the clock from six fields (day, month, year, hour, minute,
// second), typed or taken from the PC's clock. The second resets the unit's counters, makes a total
// reset (after a confirmation naming what it does), and shows and switches the unit's bus polling.
//
// The clock is a date and time with no time zone (UnitClockTime): any real date and time can be set,
// the hour a local clock skips included. A clock that holds no date shows "??/??/???? ??:??:??" and is
// reported once (text 1615), not every second; the dialog is where it gets set, so it opens whenever
// the unit answers. Every exchange runs on a worker; a failed command shows text 10100 with its
// result, one message at a time, and no clock read starts while a message or question is up.
class wMaintenance : public QDialog, public TavoWindow {
public:
    explicit wMaintenance(TavoSession& session, QWidget* parent = nullptr);
    ~wMaintenance() override;

    void Nationality() override;

    void tmrRead_Timer();
    void cmdBoutons_Click(int index);

    bool Busy() const { return worker_.Busy(); }
    // The fields as they stand.
    ClockFields Fields() const;
    void setFields(const ClockFields& fields);

    QTabWidget* tbsTabs;
    QFrame* frmPage[2];
    QLabel* lblCurrDate;
    QLabel* lblDate[ClockFields::kCount];
    QSpinBox* txtDate[ClockFields::kCount];  // each field with its up-down
    QLabel* lblVersion[2];                   // 0 version number, 1 version date
    QCheckBox* chkBusPolling;                // display only; partly checked when unknown
    QPushButton* cmdBoutons[7] = {};
    QTimer* tmrRead;

protected:
    void reject() override;  // Escape: the close button
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    QFrame* buildClockPage();
    QFrame* buildUnitPage();
    void Load();
    void readClock(bool atLoad);
    void clockRead(const Maintenance::ClockReading& reading, bool atLoad);
    void versionRead(const Maintenance::VersionReading& reading);
    void writeTime();
    void askResetCounters();
    void askTotalReset();
    template <class Job>
    void sendCommand(Job job);
    void tell(const QString& text, MsgIcon icon);
    QString displayFormat() const;
    bool closingAfterExchange();
    void finishClose();

    TavoSession& session_;
    Maintenance maintenance_;
    MessageTurn messages_;
    bool closing_ = false;
    bool closed_ = false;
    UnitWorker worker_;  // last: destroyed first, it waits for the exchange in progress
};
