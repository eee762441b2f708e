#pragma once

#include <QDialog>

#include "TavoWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for a password when an action needs one after login (closing the event monitor). The caller
// shows it modally (exec), then reads mbOk and Password().
class wPassword : public QDialog, public TavoWindow {
public:
    explicit wPassword(QWidget* parent = nullptr);

    void Nationality() override;

    QString Password() const;

    bool mbOk = false;  // closed with OK

    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QPushButton* cmdBoutons[2];  // 0 Cancel, 1 OK

protected:
    void reject() override;  // Escape and the window's close act as Cancel

private:
    void cmdBoutons_Click(int index);
};
