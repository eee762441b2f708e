/*
 * Shows the configuration report in a maximised MDI child window. RefreshConfiguration keeps a
 * copy of the configuration it is given. DoPrintConfig then hands a prepare step and a build step
 * to BackgroundReport, which fills the Preview21 control and emits Shown, forwarded as
 * ReportShown. Printing builds a separate ConfigReport from a configuration and passes it to the
 * global PrintReport. Closing clears the copy, records the preview as closed and closes the MDI
 * frame.
 */
#include "wPreview.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "BackgroundReport.h"
#include "ConfigReport.h"
#include "ErrorHandling.h"
#include "GeneralSettings.h"
#include "Nationality.h"
#include "Preview21.h"
#include "ReportPage.h"
#include "ReportPrinting.h"
#include "wConfigImp.h"

namespace {

constexpr const char* kDoPrintConfig = "PrintFunctions.DoPrintConfig";

}  // namespace

wPreview* wPreview::Open(QMdiArea* area) {
    auto* window = new wPreview;
    QMdiSubWindow* frame =
        area->addSubWindow(window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The frame is deleted when it closes, and this widget is deleted with it as its child.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->showMaximized();
    return window;
}

wPreview::wPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("wPreview");
    setProperty("tag", 20002);
    setAttribute(Qt::WA_DeleteOnClose);
    Prvw = new Preview21(this);
    Prvw->setObjectName("Prvw");
    Prvw->setHidePrint(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Prvw);
    // The builder draws into Prvw, is owned by this window and takes the same report name as the
    // trap in DoPrintConfig.
    builder_ = new BackgroundReport(*Prvw, kDoPrintConfig, this);
    connect(builder_, &BackgroundReport::Shown, this, &wPreview::ReportShown);
    connect(Prvw, &Preview21::CallPrint, this, [this] { Prvw_CallPrint(); });
    connect(Prvw, &Preview21::ClosePreview, this, [this] { Prvw_ClosePreview(); });
    // Texts are applied once here; ApplyNationalityToAllWindows calls Nationality again when the
    // language changes.
    Nationality();
}

wPreview::~wPreview() = default;

void wPreview::Nationality() {
    ApplyNationality(this, false);
}

bool wPreview::Building() const {
    return builder_->Building();
}

void wPreview::RefreshConfiguration(VigilMemClass& conf) {
    // Stored before the build, so that both DoPrintConfig and a later print read this copy.
    mclsConf_ = conf;
    Prvw->Document().setOutput(ePrtDestPreview);
    DoPrintConfig();
}

void wPreview::DoPrintConfig() {
    TrappedCall(kDoPrintConfig, [&] {
        // The report is shared by both lambdas so that it outlives this call while the builder
        // runs them; Build receives the builder's stop flag.
        auto report = std::make_shared<ConfigReport>(ConfigReport::InputsFromStores(mclsConf_));
        builder_->Show(
            [report](PreviewDocument& doc) { report->Prepare(doc); },
            [report](PreviewDocument& doc, const std::atomic<bool>& stop) { report->Build(doc, &stop); });
    });
}

bool wPreview::PrintReport(const VigilMemClass& conf) {
    // A new report built from conf alone, apart from the one shown in the preview.
    ConfigReport report(ConfigReport::InputsFromStores(conf));
    // The PDF name is the file name without its last suffix: "site.v2.cfg" gives "site.v2.pdf",
    // and a configuration with no file name gives "Vigil.pdf".
    const QString file = QFileInfo(conf.Filename()).completeBaseName();
    return ::PrintReport(kDoPrintConfig, report.Inputs().settings.printerName,
                         (file.isEmpty() ? QStringLiteral("Vigil") : file) + ".pdf",
                         [&report](PreviewDocument& doc) { report.DoPrintConfig(doc); });
}

// Reachable only when the Print button is shown: the printer page of the print settings, then the
// report on the device; the preview is built again with the settings now stored.
void wPreview::Prvw_CallPrint() {
    TrappedCall("wPreview.Prvw_CallPrint", [&] {
        // Cancelling the printer page prints nothing and does not rebuild the preview.
        if (!ShowPrintSettings(this, PrintSettingsMode::PrinterOnly))
            return;
        PrintReport(mclsConf_);
        DoPrintConfig();
    });
}

void wPreview::Prvw_ClosePreview() {
    TrappedCall("wPreview.Prvw_ClosePreview", [&] {
        // The copy is reset so that the closed window keeps no configuration.
        mclsConf_ = VigilMemClass();
        GeneralSettings::WritePreviewOpen(false);
        // Inside the MDI area the frame is closed, which deletes both frame and widget; a wPreview
        // without a frame closes itself.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
}
