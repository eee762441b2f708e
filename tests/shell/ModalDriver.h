#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Answers the modal windows a test opens. Each expected step waits until a modal window of that
// objectName is the active modal widget, then acts on it (types, clicks). A modal window that no step
// expects is closed after a few seconds and noted in `unexpected`, so that a test fails instead of
// waiting for ever. Windows that close themselves (wProgress, wUnitCheck) are left alone.
class ModalDriver : public QObject {
public:
    using Action = std::function<void(QWidget* window)>;

    ModalDriver() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }

    void expect(const QString& window, Action act) { steps_.push_back({window, std::move(act)}); }
    bool allDone() const { return steps_.empty(); }

    QStringList handled;     // windows acted on, in order
    QStringList unexpected;  // windows closed because no step expected them

private:
    struct Step {
        QString window;
        Action act;
    };

    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            strayTime_.invalidate();
            return;
        }
        if (!steps_.empty() && modal->objectName() == steps_.front().window) {
            Step step = std::move(steps_.front());
            steps_.pop_front();
            handled << step.window;
            strayTime_.invalidate();
            step.act(modal);
            return;
        }
        if (modal->objectName() == "wProgress" || modal->objectName() == "wUnitCheck")
            return;
        if (!strayTime_.isValid())
            strayTime_.start();
        if (strayTime_.elapsed() < 3000)
            return;
        unexpected << modal->objectName();
        strayTime_.invalidate();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        modal->close();
    }

    QTimer timer_;
    std::deque<Step> steps_;
    QElapsedTimer strayTime_;
};
