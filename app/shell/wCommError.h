#pragma once

#include <QColor>
#include <QDialog>
#include <functional>

#include "TavoWindow.h"

class QLabel;
class QPushButton;
class QTimer;

// The blinking warning the event monitor shows, without blocking, while the central unit does not
// answer. The warning's colour is inverted at every tick of tmrBlink (1000 ms): blue, yellow, blue...
// cmdQuit (or Escape) calls OnQuit, through which the monitor closes itself and this window; with no
// OnQuit the window just closes.
class wCommError : public QDialog, public TavoWindow {
public:
    explicit wCommError(QWidget* parent = nullptr);
    ~wCommError() override;

    void Nationality() override;

    // The colour the warning shows now.
    QColor WarningColour() const;

    std::function<void()> OnQuit;

    QLabel* lblWarning;
    QPushButton* cmdQuit;
    QTimer* tmrBlink;

protected:
    void keyPressEvent(QKeyEvent* event) override;  // Escape acts as cmdQuit, the cancel button

private:
    void tmrBlink_Timer();
    void cmdQuit_Click();
    void setWarningColour(const QColor& colour);
};

// Each of the red, green and blue components replaced by 255 minus itself.
QColor InvertedColour(const QColor& colour);
