/*
 * Routes message boxes and the beep through two function-local static sinks, each created on first
 * use and replaced through its setter. ShowMessage first moves to the application's thread, so a
 * sink called from a worker runs on that thread.
 */
#include "UserMessage.h"

#include <QApplication>
#include <QThread>

namespace {

void showBox(QWidget* parent, const UserMessage& message) {
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox box(message.icon, QApplication::applicationName(), message.text, QMessageBox::Ok, parent);
    box.exec();
}

UserMessageSink& messageSink() {
    static UserMessageSink sink = showBox;
    return sink;
}

std::function<void()>& beepSink() {
    static std::function<void()> sink = [] { QApplication::beep(); };
    return sink;
}

}  // namespace

void ShowMessage(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object the sink runs on the calling thread. BlockingQueuedConnection
    // makes the worker wait until the box has been closed.
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [=] { ShowMessage(parent, text, icon); }, Qt::BlockingQueuedConnection);
        return;
    }
    messageSink()(parent, UserMessage{text, icon});
}

UserMessageSink SetUserMessageSink(UserMessageSink sink) {
    // The moved-from static is overwritten on the next line, so only the returned copy keeps the
    // old sink.
    UserMessageSink previous = std::move(messageSink());
    messageSink() = sink ? std::move(sink) : UserMessageSink(showBox);
    return previous;
}

void Beep() {
    beepSink()();
}

std::function<void()> SetBeepSink(std::function<void()> sink) {
    std::function<void()> previous = std::move(beepSink());
    beepSink() = sink ? std::move(sink) : std::function<void()>([] { QApplication::beep(); });
    return previous;
}
