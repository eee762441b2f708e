#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

// The short messages windows show to the user (a modal box with an OK button, titled with the
// program's name) and the system beep. Both go through replaceable sinks so that tests can record
// them instead of blocking on a real box or making a noise.

struct UserMessage {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

using UserMessageSink = std::function<void(QWidget* parent, const UserMessage&)>;

// Shows `text` with `icon` and an OK button, modally over `parent` (the active window when null). Called from
// another thread (a transfer's worker), it waits while the box is shown on the user-interface thread.
void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon);

// Replaces the message sink and returns the previous one; an empty sink restores the real box.
UserMessageSink SetUserMessageSink(UserMessageSink sink);

// Sounds the system beep (QApplication::beep).
void Beep();

// Replaces the beep and returns the previous one; an empty function restores the real beep.
std::function<void()> SetBeepSink(std::function<void()> sink);
