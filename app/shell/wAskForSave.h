#pragma once

#include <QDialog>

#include "TavoWindow.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

// The question after the configuration editor closed with OK: what to do with the changed
// configuration. The caller shows it modally (exec) and reads SelectedOption():
//   0 write it to the central unit, 1 save it to its file, 2 save it under a new name, 3 nothing.
// OK without a choice only beeps; the window has no other way out.
class wAskForSave : public QDialog, public TavoWindow {
public:
    explicit wAskForSave(QWidget* parent = nullptr);

    void Nationality() override;

    // The option chosen, 0..3, or -1 while none is.
    int SelectedOption() const;

    QGroupBox* frmAsk;
    QRadioButton* optAskOption[4];
    QPushButton* cmdOk;

protected:
    void reject() override;  // Escape and the window's close do nothing

private:
    void cmdOk_Click();
};
