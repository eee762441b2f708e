#include "wPassword.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "Nationality.h"

wPassword::wPassword(QWidget* parent) : QDialog(parent) {
    setObjectName("wPassword");
    setProperty("tag", 1135);

    lblPassword = new QLabel(this);
    lblPassword->setObjectName("lblPassword");
    lblPassword->setProperty("tag", 1505);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);

    const int captions[2] = {12, 15};
    for (int i = 0; i < 2; ++i) {
        cmdBoutons[i] = new QPushButton(this);
        cmdBoutons[i]->setObjectName(QString("cmdBoutons_%1").arg(i));
        cmdBoutons[i]->setProperty("tag", captions[i]);
        connect(cmdBoutons[i], &QPushButton::clicked, this, [this, i] { cmdBoutons_Click(i); });
    }
    cmdBoutons[1]->setDefault(true);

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
    mbOk = index == 1;
    if (mbOk)
        QDialog::accept();
    else
        QDialog::reject();
}
