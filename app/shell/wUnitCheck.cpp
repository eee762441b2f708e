/*
 * Runs the unit status read on the dialog's own worker while the modal window shows which unit and
 * device are being asked. Run posts AskUnit, then blocks in exec() until answered() or the
 * worker's failure callback closes the window. cancelled_, set by cmdCancel_Click, means no
 * message follows. Escape reaches the same cancel path through reject(), but only while the button
 * is still enabled.
 */
#include "wUnitCheck.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ErrorHandling.h"
#include "Global.h"
#include "MessageBoxes.h"
#include "Nationality.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "WindowControls.h"

namespace {

// The plain words of a link result 1..7 (texts 9030..9036).
QString resultText(int32_t result) {
    // Result 3 gives text 9032. A result of 0, 8 or below 0 is shown as the bare number.
    return result >= 1 && result <= 7 ? GetText(QString::number(9029 + result)) : QString("%1").arg(result);
}

}  // namespace

wUnitCheck::wUnitCheck(TavoSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session) {
    setObjectName("wUnitCheck");
    setModal(true);
    lblPrompt = NewControl<QLabel>(this, "lblPrompt");
    cmdCancel = NewControl<QPushButton>(this, "cmdCancel", 12);
    cmdCancel->setAutoDefault(false);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(cmdCancel, 0, Qt::AlignRight);
    Nationality();
}

void wUnitCheck::Nationality() {
    ApplyNationality(this, false);
    setWindowTitle(ProgramTitle());
}

bool wUnitCheck::Run() {
    // The link pointer and unit number are copied into the task, so the worker thread does not go
    // through session_.
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    // Cleared so the answer from an earlier Run cannot be taken for this one.
    answer_ = UnitAnswer{};
    lblPrompt->setText(GetText("9020").arg(unit).arg(DeviceOf(*link)));
    worker_.Post(
        "wUnitCheck.Run", [link, unit] { return AskUnit(*link, unit); },
        [this](const UnitAnswer& answer) { answered(answer); }, [this] { done(Rejected); });
    // exec() returns once answered() or the failure callback has called done().
    exec();
    if (cancelled_)
        return false;
    // A cancel is checked first, so a cancelled read returns false without a message.
    if (answer_.Answered())
        return true;
    MsgBox(FailureText(answer_), MsgIcon::Critical);
    return false;
}

void wUnitCheck::answered(const UnitAnswer& answer) {
    answer_ = answer;
    done(answer.Answered() ? Accepted : Rejected);
}

void wUnitCheck::cmdCancel_Click() {
    cancelled_ = true;
    cmdCancel->setEnabled(false);
    lblPrompt->setText(GetText("9021"));
    session_.Link().Abort();  // the read ends at its next attempt; the window closes when it has
}

void wUnitCheck::reject() {
    // After Cancel the button is disabled, so further Escapes are ignored while the window waits
    // for the read to end.
    if (cmdCancel->isEnabled())
        cmdCancel_Click();
}

QString wUnitCheck::FailureText(const UnitAnswer& answer) {
    QString text = GetText("10100") + "\n\n";
    // With an error number, its detail is the reason; otherwise the result is put in words, so
    // result 2 gives text 9031.
    text += answer.errorNumber != 0 ? answer.detail : resultText(answer.result);
    if (!answer.device.isEmpty())
        text += "\n" + GetText("9037").arg(answer.device);
    return text;
}
