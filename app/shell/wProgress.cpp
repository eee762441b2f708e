#include "wProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "Divers.h"
#include "ErrorHandling.h"
#include "Global.h"
#include "Nationality.h"
#include "UserMessage.h"
#include "VigilMemClass.h"
#include "WindowControls.h"

wProgress::wProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("wProgress");
    setModal(true);

    lblPrompt = NewControl<QLabel>(this, "lblPrompt");
    SetBold(lblPrompt);
    prgBar = NewControl<QProgressBar>(this, "prgBar");
    prgBar->setRange(0, 100);
    prgBar->setValue(0);
    lblPhase = NewControl<QLabel>(this, "lblPhase");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPrompt);
    layout->addWidget(prgBar);
    layout->addWidget(lblPhase);
    setMinimumWidth(400);

    tmrStart = NewControl<QTimer>(this, "tmrStart");
    tmrStart->setInterval(10);
    tmrStart->setSingleShot(true);
    connect(tmrStart, &QTimer::timeout, this, [this] { tmrStart_Timer(); });

    Nationality();
    lblPrompt->clear();
    lblPhase->clear();
    tmrStart->start();
}

wProgress::~wProgress() {
    if (worker_.joinable())
        worker_.join();
    if (running_)
        connectProgress(false);
}

void wProgress::Nationality() {
    ApplyNationality(this, false);
}

void wProgress::tmrStart_Timer() {
    TrappedCall("wProgress.tmrStart_Timer", [&] {
        tmrStart->stop();
        if (Action == 0)
            lblPrompt->setText(GetText("10108"));
        if (Action == 1)
            lblPrompt->setText(GetText("10109"));
        startTransfer();
    });
}

void wProgress::startTransfer() {
    running_ = true;
    connectProgress(true);
    worker_ = std::thread([this] {
        int32_t result = 0;
        long errorNumber = 0;
        try {
            result = Transfer();
        } catch (const std::exception& e) {
            errorNumber = ErrorNumberOf(e);
        }
        QMetaObject::invokeMethod(
            this, [this, result, errorNumber] { transferEnded(result, errorNumber); }, Qt::QueuedConnection);
    });
}

int32_t wProgress::Transfer() {
    if (!mclsConf || (Action != 0 && Action != 1))
        return 0;
    return Action == 0 ? mclsConf->ReadFromVigil(nSlave) : mclsConf->SaveToVigil(nSlave);
}

void wProgress::transferEnded(int32_t result, long errorNumber) {
    if (worker_.joinable())
        worker_.join();
    connectProgress(false);
    running_ = false;
    result_ = result;
    if (errorNumber != 0)
        ReportError("wProgress.tmrStart_Timer", errorNumber);
    if (result != 0) {
        lblPrompt->setText(GetText("10109"));
        ShowMessage(this, QString("%1 (%2)").arg(GetText("10100")).arg(result), QMessageBox::NoIcon);
    }
    done(Accepted);
}

void wProgress::connectProgress(bool on) {
    if (!mclsConf)
        return;
    if (on) {
        mclsConf->setAvancHandler([this](float percent) { Avanc(percent); });
        mclsConf->setPhaseHandler([this](const QString& name) { Phase(name); });
    } else {
        mclsConf->setAvancHandler(nullptr);
        mclsConf->setPhaseHandler(nullptr);
    }
}

void wProgress::Avanc(float percent) {
    if (QThread::currentThread() == thread())
        showAvanc(percent);
    else
        QMetaObject::invokeMethod(
            this, [this, percent] { showAvanc(percent); }, Qt::QueuedConnection);
}

void wProgress::Phase(const QString& name) {
    if (QThread::currentThread() == thread())
        showPhase(name);
    else
        QMetaObject::invokeMethod(
            this, [this, name] { showPhase(name); }, Qt::QueuedConnection);
}

void wProgress::showAvanc(float percent) {
    TrappedCall("wProgress.mclsConf_Avanc",
                [&] { prgBar->setValue(int(DiversInstance().Mini(percent, prgBar->maximum()).toDouble())); });
}

void wProgress::showPhase(const QString& name) {
    lblPhase->setText(name);
    lblPhase->repaint();
}

void wProgress::reject() {}
