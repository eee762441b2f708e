#pragma once

#include <QWidget>

#include "ConfPreviewWindow.h"
#include "TavoWindow.h"
#include "VigilMemClass.h"

class BackgroundReport;
class QMdiArea;
class Preview21;

// The configuration report on screen: a child window of the main window, opened maximised without
// its own close button, holding one preview control (Prvw) that fills it, with the control's Print
// button hidden (printing is the main window's File > Print). The main window gives it the current
// configuration after every change of it (RefreshConfiguration); the report is then built again off
// the window's thread (BackgroundReport) and replaces the one shown when it is complete, so a large
// configuration never stops the window.
//
// Closing the control (its Close button, Escape) closes the window and records that the preview is
// closed ("General"/"Preview" = 0); the main window records it open when it opens it, so that it
// reopens at the next start. Errors of a build are reported as "PrintFunctions.DoPrintConfig".
class wPreview : public QWidget, public TavoWindow, public ConfPreviewWindow {
    Q_OBJECT

public:
    // A preview as a maximised child window of `area`, without its report yet.
    static wPreview* Open(QMdiArea* area);

    explicit wPreview(QWidget* parent = nullptr);
    ~wPreview() override;

    void Nationality() override;

    // mclsConf = conf (a copy), the control back to the screen, DoPrintConfig.
    void RefreshConfiguration(VigilMemClass& conf) override;
    // Builds the report of mclsConf into Prvw, with the print settings, texts and company of now.
    void DoPrintConfig();

    // Prints the configuration report of `conf` on the device of the print settings (File > Print,
    // after the printer page of the print settings). True when printed.
    static bool PrintReport(const VigilMemClass& conf);

    const VigilMemClass& mclsConf() const { return mclsConf_; }
    // A report is being built.
    bool Building() const;

    Preview21* Prvw;

signals:
    // The report of the latest configuration is shown.
    void ReportShown();

private:
    void Prvw_CallPrint();
    void Prvw_ClosePreview();

    VigilMemClass mclsConf_;
    BackgroundReport* builder_;
};
