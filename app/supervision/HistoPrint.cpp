/*
 * Feeds an event list to the history report, either into a preview built in the background or
 * straight to a printer.
 */
#include "HistoPrint.h"

#include <QFileInfo>
#include <memory>

#include "BackgroundReport.h"
#include "EventListTable.h"
#include "EventTableModel.h"
#include "PreviewDocument.h"
#include "PrintHistoClass.h"
#include "ReportPrinting.h"

namespace HistoPrint {

namespace {

constexpr const char* kDoPrintHisto = "PrintHistoClass.DoPrintHisto";

}  // namespace

HistoTable TableOf(const EventTableModel& list) {
    EventListTable table = ::TableOf(list);
    // The generic event-list table is moved, headers and rows, into the report's own table type.
    return HistoTable{std::move(table.headers), std::move(table.rows)};
}

void Preview(BackgroundReport& builder, const EventTableModel& list) {
    // Both steps share the report, so it lives as long as the builder keeps either callback, after
    // Preview has returned.
    auto report = std::make_shared<PrintHistoClass>();
    report->setHistoView(HistoPrint::TableOf(list));
    report->LoadFromStores();
    builder.Show(
        [report](PreviewDocument& doc) {
            report->setPreview(&doc);
            report->Prepare();
        },
        [report](PreviewDocument&, const std::atomic<bool>& stop) { report->Build(&stop); });
}

bool Print(const EventTableModel& list, const QString& title) {
    PrintHistoClass report;
    report.setHistoView(HistoPrint::TableOf(list));
    report.LoadFromStores();
    // The PDF name is the title's base name: "site.events.hst" gives "site.events.pdf"; an empty
    // base gives "Vigil.pdf".
    const QString base = QFileInfo(title).completeBaseName();
    return PrintReport(kDoPrintHisto, PrintSettings::Read(PrintSettingsReader::HistoryReport).printerName,
                       (base.isEmpty() ? QStringLiteral("Vigil") : base) + ".pdf", [&](PreviewDocument& doc) {
                           doc.setDocTitle(title);
                           report.setPreview(&doc);
                           report.DoPrintHisto();
                       });
}

}  // namespace HistoPrint
