#pragma once

#include <QDialog>

#include "TavoWindow.h"
#include "UnitCheck.h"
#include "UnitWorker.h"

class QLabel;
class QPushButton;
class TavoSession;

// The check that the session's unit answers, before a command that needs it: the status read runs on
// a worker while this small modal window says which unit is asked on which device, so the main
// window keeps painting; Cancel (or Escape) aborts the read at the link. When the unit does not
// answer, one message says so with the reason in plain words and the device.
class wUnitCheck : public QDialog, public TavoWindow {
public:
    wUnitCheck(TavoSession& session, QWidget* parent = nullptr);

    // Shows the window until the unit answered, failed or the user cancelled. True when it answered;
    // otherwise the user has been told (nothing is said after a cancel).
    bool Run();

    void Nationality() override;

    // The text of the message for an answer that failed.
    static QString FailureText(const UnitAnswer& answer);

    QLabel* lblPrompt;
    QPushButton* cmdCancel;

protected:
    void reject() override;  // Escape: as Cancel

private:
    void cmdCancel_Click();
    void answered(const UnitAnswer& answer);

    TavoSession& session_;
    UnitAnswer answer_;
    bool cancelled_ = false;
    UnitWorker worker_{this};
};
