/*
 * Builds the communication-failure warning: a centred, bold, double-size label whose text colour a
 * one-second timer inverts at each tick, and a quit button captioned with the main menu's quit
 * text. Quit, or Escape without modifiers, runs OnQuit when it is set and otherwise hides the
 * window. Each handler runs inside TrappedCall.
 */
#include "wCommError.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ErrorHandling.h"
#include "Global.h"
#include "Nationality.h"
#include "WindowControls.h"

// The three-component QColor constructor sets alpha to 255, so the result is opaque whatever the
// input's alpha.
QColor InvertedColour(const QColor& colour) {
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

wCommError::wCommError(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("wCommError");
    setWindowTitle(" ");

    lblWarning = NewControl<QLabel>(this, "lblWarning", 10100);
    lblWarning->setAlignment(Qt::AlignCenter);
    lblWarning->setWordWrap(true);
    SetBold(lblWarning, 2.0);
    setWarningColour(QColor(0, 0, 255));

    cmdQuit = NewControl<QPushButton>(this, "cmdQuit");
    connect(cmdQuit, &QPushButton::clicked, this, [this] { cmdQuit_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblWarning);
    layout->addWidget(cmdQuit, 0, Qt::AlignHCenter);

    tmrBlink = NewControl<QTimer>(this, "tmrBlink");
    tmrBlink->setInterval(1000);
    connect(tmrBlink, &QTimer::timeout, this, [this] { tmrBlink_Timer(); });

    Nationality();
    // The timer is started at the end of the constructor, so the blinking runs from creation,
    // whether or not the window has been shown yet.
    tmrBlink->start();
}

wCommError::~wCommError() {
    tmrBlink->stop();
}

void wCommError::Nationality() {
    ApplyNationality(this, false);
    TrappedCall("wCommError.Nationality", [&] {
        bool found = false;
        const QString caption = MenuCaption("mnuFileQuit", &found);
        // Without a quit caption in the texts, the button shows its own object name, "cmdQuit".
        cmdQuit->setText(found ? caption : cmdQuit->objectName());
    });
}

QColor wCommError::WarningColour() const {
    return lblWarning->palette().color(QPalette::WindowText);
}

void wCommError::setWarningColour(const QColor& colour) {
    // Only the label's WindowText role changes. WarningColour reads it back from the same palette,
    // so the blink keeps no separate state.
    QPalette palette = lblWarning->palette();
    palette.setColor(QPalette::WindowText, colour);
    lblWarning->setPalette(palette);
}

void wCommError::tmrBlink_Timer() {
    TrappedCall("wCommError.tmrBlink_Timer", [&] { setWarningColour(InvertedColour(WarningColour())); });
}

void wCommError::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        cmdQuit->click();
    else
        QDialog::keyPressEvent(event);
}

void wCommError::cmdQuit_Click() {
    TrappedCall("wCommError.cmdQuit_Click", [&] {
        if (OnQuit)
            OnQuit();
        else
            hide();
    });
}
