/*
 * Builds the password dialog: a label, a masked entry and a Cancel/OK pair laid out in a grid.
 * mbOk records which button closed it, and Escape and the close box go through the same click
 * handler as Cancel.
 */
#include "wPassword.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Nationality.h"
#include "WindowControls.h"

wPassword::wPassword(QWidget* parent) : QDialog(parent) {
    setObjectName("wPassword");
    setProperty("tag", 1135);

    lblPassword = NewControl<QLabel>(this, "lblPassword", 1505);
    txtPassword = NewPasswordBox(this, "txtPassword");
    NewCancelOkButtons(this, cmdBoutons, [this](int index) { cmdBoutons_Click(index); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(lblPassword, 0, 0);
    layout->addWidget(txtPassword, 0, 1, 1, 2);
    layout->addWidget(cmdBoutons[1], 1, 1);
    layout->addWidget(cmdBoutons[0], 1, 2);

    Nationality();
}

void wPassword::Nationality() {
    ApplyNationality(this, false);
}

QString wPassword::Password() const {
    return txtPassword->text();
}

void wPassword::reject() {
    cmdBoutons_Click(0);
}

void wPassword::cmdBoutons_Click(int index) {
    // Index 1 is OK. Any other index, including the 0 that reject() passes, leaves mbOk false and
    // rejects.
    mbOk = index == 1;
    if (mbOk)
        QDialog::accept();
    else
        QDialog::reject();
}
