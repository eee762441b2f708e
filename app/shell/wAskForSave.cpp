/*
 * Builds the modal save question: a group box with four radio buttons (text numbers 3111 to 3114)
 * and an OK button. OK closes the dialog only when a choice has been made, and reject is
 * overridden, so accept is the only way out.
 */
#include "wAskForSave.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ErrorHandling.h"
#include "Nationality.h"
#include "UserMessage.h"
#include "WindowControls.h"

wAskForSave::wAskForSave(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("wAskForSave");
    setProperty("tag", 3000);

    frmAsk = NewControl<QGroupBox>(this, "frmAsk", 3100);
    auto* options = new QVBoxLayout(frmAsk);
    for (int i = 0; i < 4; ++i) {
        optAskOption[i] = NewControl<QRadioButton>(frmAsk, QString("optAskOption_%1").arg(i), 3111 + i);
        options->addWidget(optAskOption[i]);
        // Turning any option on enables OK. An option turning off while another is chosen leaves
        // OK as it is.
        connect(optAskOption[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                cmdOk->setEnabled(true);
        });
    }

    cmdOk = NewControl<QPushButton>(this, "cmdOk", 15);
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frmAsk);
    layout->addWidget(cmdOk, 0, Qt::AlignRight);

    Nationality();
    // Radio buttons start with none selected: the user must make the choice.
    for (QRadioButton* option : optAskOption) option->setChecked(false);
}

void wAskForSave::Nationality() {
    ApplyNationality(this, false);
}

// Returns the index of the first checked button. Auto-exclusive radio buttons in one group box
// allow at most one to be checked.
int wAskForSave::SelectedOption() const {
    for (int i = 0; i < 4; ++i)
        if (optAskOption[i]->isChecked())
            return i;
    return -1;
}

void wAskForSave::reject() {}

void wAskForSave::cmdOk_Click() {
    TrappedCall("wAskForSave.cmdOk_Click", [&] {
        // -1 means no choice yet: beep and stay open.
        if (SelectedOption() < 0) {
            Beep();
            return;
        }
        accept();
    });
}
