/*
 * Builds and drives the module list dialog: a grid of one cell per module (number, configured
 * type, detected type) above three buttons. Start posts a ModuleScan to the worker, and the scan's
 * observer callbacks are queued back to the dialog's thread to fill lblConfig and repaint lblReel
 * grey, yellow or white. Stop and Close set the atomic stopRequest_ handed to the scan. Close
 * during a scan also sets closeRequest_, and scanEnded then closes the dialog instead of showing
 * any failure message.
 */
#include "wListeModules.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ErrorHandling.h"
#include "Global.h"
#include "MessageBoxes.h"
#include "Naming.h"
#include "Nationality.h"
#include "TavoSession.h"
#include "WindowControls.h"

namespace {

// Module m goes to row 1 + (m - 1) % 12 and column (m - 1) / 12, so the cells fill columns of
// twelve from top to bottom.
constexpr int kRowsPerColumn = 12;
constexpr int kColumns = 6;

// The colour only paints on a label with autoFillBackground set, as every lblReel has; ColourOf
// reads the same Window role back.
void setBackground(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, colour);
    label->setPalette(palette);
}

}  // namespace

QColor wListeModules::Grey() {
    return QColor(128, 128, 128);
}
QColor wListeModules::Yellow() {
    return QColor(255, 255, 0);
}
QColor wListeModules::White() {
    return QColor(255, 255, 255);
}
// Reads the colour last set by setBackground, so a cell's detection state can be told from its
// label.
QColor wListeModules::ColourOf(const QLabel* label) {
    return label->palette().color(QPalette::Window);
}

// Only the title hint is kept, so there is no close box; Escape goes through reject().
wListeModules::wListeModules(TavoSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), session_(session) {
    setObjectName("wListeModules");
    setProperty("tag", 1700);
    setModal(true);
    buildControls();
    TrappedCall("wListeModules.Form_Load", [&] {
        Nationality();
        // Two digits with a leading zero, so module 5 reads "05"; slot 0 is skipped.
        for (int m = 1; m <= ModuleStatus::kModules; ++m)
            lblNumero[m]->setText(QString("%1").arg(m, 2, 10, QChar('0')));
        stopRequest_ = false;
        closeRequest_ = false;
    });
}

wListeModules::~wListeModules() {
    // A scan still running stops before its next module; the worker waits for the module in progress.
    stopRequest_ = true;
}

void wListeModules::buildControls() {
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(12);
    for (int column = 0; column < kColumns; ++column) {
        auto* titles = new QHBoxLayout();
        // The three titles are repeated for each column with tags 1711, 1712 and 1713; the column
        // number keeps their object names distinct.
        const char* names[3] = {"lblTitreNumero", "lblTitreConfig", "lblTitreReel"};
        for (int t = 0; t < 3; ++t)
            titles->addWidget(NewControl<QLabel>(this, QString("%1_%2").arg(names[t]).arg(column), 1711 + t));
        grid->addLayout(titles, 0, column);
    }
    // Slot 0 is set to null because the arrays are indexed by module number from 1.
    frmModule[0] = nullptr;
    lblNumero[0] = lblConfig[0] = lblReel[0] = nullptr;
    for (int m = 1; m <= ModuleStatus::kModules; ++m) {
        frmModule[m] = NewControl<QGroupBox>(this, QString("frmModule_%1").arg(m));
        auto* cell = new QHBoxLayout(frmModule[m]);
        cell->setContentsMargins(2, 2, 2, 2);
        lblNumero[m] = NewControl<QLabel>(frmModule[m], QString("lblNumero_%1").arg(m));
        lblConfig[m] = NewControl<QLabel>(frmModule[m], QString("lblConfig_%1").arg(m));
        lblReel[m] = NewControl<QLabel>(frmModule[m], QString("lblReel_%1").arg(m));
        lblConfig[m]->setMinimumWidth(50);
        lblReel[m]->setMinimumWidth(50);
        // Without this the palette's Window colour would not be painted behind the text.
        lblReel[m]->setAutoFillBackground(true);
        setBackground(lblReel[m], Grey());
        cell->addWidget(lblNumero[m]);
        cell->addWidget(lblConfig[m]);
        cell->addWidget(lblReel[m]);
        // Row 0 holds the titles, hence the 1 +; module 13 lands in row 1, column 1, and module 64
        // in row 4, column 5.
        grid->addWidget(frmModule[m], 1 + (m - 1) % kRowsPerColumn, (m - 1) / kRowsPerColumn);
    }

    // tags[i] belongs to button i (0 close, 1 start, 2 stop); the loop adds them as start, stop,
    // close after a stretch, so they sit at the right.
    const int tags[3] = {13, 1721, 1722};
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    for (int i : {1, 2, 0}) {
        cmdBoutons[i] = NewControl<QPushButton>(this, QString("cmdBoutons_%1").arg(i), tags[i]);
        // Keeps Enter from pressing whichever button has focus.
        cmdBoutons[i]->setAutoDefault(false);
        connect(cmdBoutons[i], &QPushButton::clicked, this, [this, i] { cmdBoutons_Click(i); });
        buttons->addWidget(cmdBoutons[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void wListeModules::Nationality() {
    ApplyNationality(this, false);
}

void wListeModules::cmdBoutons_Click(int index) {
    TrappedCall("wListeModules.cmdBoutons_Click", [&] {
        switch (index) {
            case 0:
                // With no scan running, Close ends the dialog at once. During a scan it only asks
                // the scan to stop and disables Stop and Close, and scanEnded then closes the
                // dialog.
                if (!running_) {
                    done(QDialog::Accepted);
                    return;
                }
                stopRequest_ = true;
                closeRequest_ = true;
                cmdBoutons[2]->setEnabled(false);
                cmdBoutons[0]->setEnabled(false);
                break;
            case 1:
                // Ignored while a scan runs; startScan disables Start until scanEnded enables it
                // again.
                if (!running_)
                    startScan();
                break;
            case 2:
                // Stop is disabled once asked, so a second press does nothing until scanEnded
                // enables every button again.
                if (running_) {
                    stopRequest_ = true;
                    cmdBoutons[2]->setEnabled(false);
                }
                break;
            default:
                break;
        }
    });
}

// Escape follows the Close button, so a running scan is asked to stop before the dialog closes,
// not closed under it.
void wListeModules::reject() {
    cmdBoutons_Click(0);
}

void wListeModules::startScan() {
    cmdBoutons[1]->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // Reset because a previous Stop or Close left the flag set.
    stopRequest_ = false;
    running_ = true;
    // Every cell goes back to empty and grey so results of an earlier scan do not linger.
    for (int m = 1; m <= ModuleStatus::kModules; ++m) {
        lblConfig[m]->clear();
        paintReel(m, QString(), Grey());
    }
    // Link and unit are taken here, on the dialog's thread, so the job reads no session field
    // itself.
    TavoComCtrl* link = &session_.Link();
    const int16_t unit = session_.UnitValue();
    // The scan reports each step to the window's thread as it goes; queued calls keep their order,
    // and the scan's end comes after them.
    ModuleScan::Observer observer;
    observer.configured = [this](const ModuleStatus::ConfiguredTypes& types) {
        QMetaObject::invokeMethod(
            this, [this, types] { configuredTypesRead(types); }, Qt::QueuedConnection);
    };
    observer.detecting = [this](int module) {
        QMetaObject::invokeMethod(
            this, [this, module] { detecting(module); }, Qt::QueuedConnection);
    };
    observer.detected = [this](const ModuleStatus::Detection& d) {
        QMetaObject::invokeMethod(
            this, [this, d] { detected(d); }, Qt::QueuedConnection);
    };
    // The job hands stopRequest_ to the scan; Stop and Close set it from the dialog's thread while
    // the scan runs.
    worker_.Post(
        [link, unit, observer, this] { return ModuleScan::Run(*link, unit, observer, stopRequest_); },
        [this](const ModuleScan::Outcome& outcome) { scanEnded(outcome); });
}

void wListeModules::configuredTypesRead(const ModuleStatus::ConfiguredTypes& types) {
    // types.types is zero-based while the labels are one-based, so module m shows types[m - 1].
    for (int m = 1; m <= ModuleStatus::kModules; ++m)
        lblConfig[m]->setText(ModuleTypeName(types.types[m - 1]));
}

void wListeModules::detecting(int module) {
    paintReel(module, "????", Yellow());
}

void wListeModules::detected(const ModuleStatus::Detection& detection) {
    paintReel(detection.module, ModuleStatus::DetectionName(detection), White());
}

void wListeModules::paintReel(int module, const QString& text, const QColor& colour) {
    lblReel[module]->setText(text);
    setBackground(lblReel[module], colour);
}

void wListeModules::scanEnded(const ModuleScan::Outcome& outcome) {
    TrappedCall("wListeModules.cmdBoutons_Click", [&] {
        unsetCursor();
        // Every button is enabled again, including Stop and Close that a stop request disabled.
        for (QPushButton* button : cmdBoutons) button->setEnabled(true);
        running_ = false;
        // Only a missing configuration or a busy unit counts as a failure; any other end shows no
        // message.
        const bool failed =
            outcome.end == ModuleScan::End::NoConfiguredTypes || outcome.end == ModuleScan::End::UnitBusy;
        // When a close was asked, the message is skipped and the dialog closes instead.
        if (failed && !closeRequest_)
            messages_.Show([result = outcome.result] {
                MsgBox(QString("%1 (%2)").arg(GetText("10100")).arg(result), MsgIcon::Critical);
            });
        if (closeRequest_)
            done(QDialog::Accepted);
    });
}
