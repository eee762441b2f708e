#include "HistoPrint.h"

#include <QFileInfo>
#include <memory>

#include "BackgroundReport.h"
#include "EventColumns.h"
#include "EventTableModel.h"
#include "PreviewDocument.h"
#include "PrintHistoClass.h"
#include "ReportPrinting.h"

namespace HistoPrint {

namespace {

constexpr const char* kDoPrintHisto = "PrintHistoClass.DoPrintHisto";

}  // namespace

HistoTable TableOf(const EventTableModel& list) {
    HistoTable table;
    table.headers = list.Titles();
    table.rows.reserve(size_t(list.Count()));
    for (int row = 0; row < list.Count(); ++row) {
        const EventRow::Columns& columns = list.Row(row).columns;
        QStringList cells;
        for (int c = EventColumns::DateTime; c < EventColumns::Count; ++c) cells << columns[size_t(c)];
        table.rows.push_back(std::move(cells));
    }
    return table;
}

void Preview(BackgroundReport& builder, const EventTableModel& list) {
    auto report = std::make_shared<PrintHistoClass>();
    report->setHistoView(TableOf(list));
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
    report.setHistoView(TableOf(list));
    report.LoadFromStores();
    const QString base = QFileInfo(title).completeBaseName();
    return PrintReport(kDoPrintHisto, PrintSettings::Read(PrintSettingsReader::HistoryReport).printerName,
                       (base.isEmpty() ? QStringLiteral("Vigil") : base) + ".pdf", [&](PreviewDocument& doc) {
                           doc.setDocTitle(title);
                           report.setPreview(&doc);
                           report.DoPrintHisto();
                       });
}

}  // namespace HistoPrint
