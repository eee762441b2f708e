// The two reports at their largest: the maximal configuration's report, and the history report of
// 10,000 events (every one on a channel with a scribe text, so that every row takes two lines), each
// built on the page document as the preview shows it, and streamed to a PDF file as tavo-cli and
// File > Print write it. Inputs come from copies of the delivered databases (texts in English, a
// company name, address and logo), as the program gathers them.
//
// Counters: pages, stored_MB (memory the stored pages of the preview hold), peak_rss_MB (the
// process's peak resident memory so far, from /proc/self/status VmHWM), pdf_MB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>

#include "ConfigReport.h"
#include "DataDirectory.h"
#include "EventColumns.h"
#include "EventLineBuilder.h"
#include "EventTime.h"
#include "Global.h"
#include "MaximalConfig.h"
#include "PreviewDocument.h"
#include "PrintHistoClass.h"
#include "PrinterDevices.h"

namespace {

constexpr int kEvents = 10000;

double peakRssMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// A private data directory with copies of the delivered databases, the company's name, address and
// a logo of 400 x 400 pixels.
class BenchData {
public:
    BenchData() {
        for (const char* name : {"tavo1.dat", "tavo2.dat"})
            QFile::copy(QString(TAVO_BIN_DIR) + "/" + name, dir_.filePath(name));
        DataDirectory::SetOverride(dir_.path());
        DataDirectory::Reset();
        SetCurrentLanguage("English");
        QImage logo(400, 400, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QPainter(&logo).fillRect(40, 40, 320, 320, QColor(30, 90, 170));
        logo.save(dir_.filePath("logo.png"));
        WriteConfig("20", "ACME Alarm Systems");
        WriteConfig("21", "1 Main Street\r\n12345 Springfield\r\nPhone 555 0100");
        WriteConfig("22", "logo.png");
    }
    ~BenchData() { CloseStores(); }

    QString path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

BenchData& data() {
    static BenchData d;
    return d;
}

ConfigReportInputs configInputs() {
    static const ConfigReportInputs inputs = [] {
        data();
        VigilMemClass conf = MaximalConfig::Make();
        conf.setFilename("/site/maximal.cfg");
        return ConfigReport::InputsFromStores(conf);
    }();
    return inputs;
}

// 10,000 event lines on the maximal configuration, as the monitor writes them to a history file:
// channel events on every channel in turn, one a minute.
HistoTable historyTable() {
    static const HistoTable table = [] {
        data();
        const VigilMemClass conf = MaximalConfig::Make();
        const EventLineBuilder lines(&conf, EventColumns::StoreTexts());
        HistoTable t;
        t.headers = EventColumns::Titles(EventColumns::AckTitles, EventColumns::StoreTexts());
        const int64_t start = EventTime::FromDateTime(QDate(2024, 5, 1), QTime(0, 0));
        for (int i = 0; i < kEvents; ++i) {
            EventRecord e;
            e.ModuleNum = uint8_t(i % 64 + 1);
            e.ModuleTypeCode = uint8_t(conf.ModuleType(e.ModuleNum - 1));
            e.VoieNum = uint8_t(i / 64 % 24 + 1);
            e.EventCode = uint8_t(240 + i % 4);
            e.EventTime = start + 60 * i;
            const std::array<QString, EventColumns::Fields> f = SplitEventLine(lines.MakeEventToString(e));
            t.rows.push_back(QStringList(f.begin(), f.end()));
        }
        return t;
    }();
    return table;
}

void toPdf(PreviewDocument& doc, const QString& pdf) {
    doc.setOutput(ePrtDestPrinter);
    doc.setPrinterDeviceName(PrinterDevices::PdfDeviceName());
    doc.setPdfFileName(pdf);
}

void BM_ConfigReportPreview(benchmark::State& state) {
    const ConfigReportInputs inputs = configInputs();
    int pages = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        PreviewDocument doc;
        ConfigReport report(inputs);
        report.DoPrintConfig(doc);
        pages = doc.PageCount();
        bytes = doc.StoredBytes();
    }
    state.counters["pages"] = pages;
    state.counters["stored_MB"] = double(bytes) / (1024 * 1024);
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_ConfigReportPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConfigReportPdf(benchmark::State& state) {
    ConfigReportInputs inputs = configInputs();
    inputs.settings.printerName = PrinterDevices::PdfDeviceName();
    const QString pdf = data().path("config.pdf");
    for (auto _ : state) {
        PreviewDocument doc;
        toPdf(doc, pdf);
        ConfigReport report(inputs);
        report.DoPrintConfig(doc);
    }
    state.counters["pdf_MB"] = double(QFile(pdf).size()) / (1024 * 1024);
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_ConfigReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The history report of the table on `doc`, with the history reader's settings and texts.
void buildHistory(PreviewDocument& doc, const HistoTable& table, const PrintSettings& settings) {
    PrintHistoClass report;
    doc.setDocTitle("202405.his");
    report.setPreview(&doc);
    report.setHistoView(table);
    report.LoadFromStores();
    report.setSettings(settings);
    report.DoPrintHisto();
}

void BM_HistoryReportPreview(benchmark::State& state) {
    const HistoTable& table = historyTable();
    const PrintSettings settings = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    int pages = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        PreviewDocument doc;
        buildHistory(doc, table, settings);
        pages = doc.PageCount();
        bytes = doc.StoredBytes();
    }
    state.counters["rows"] = double(table.rows.size());
    state.counters["rows_with_scribe_text"] =
        double(std::count_if(table.rows.begin(), table.rows.end(),
                             [](const QStringList& row) { return row.size() == 6 && !row[5].isEmpty(); }));
    state.counters["pages"] = pages;
    state.counters["stored_MB"] = double(bytes) / (1024 * 1024);
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_HistoryReportPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HistoryReportPdf(benchmark::State& state) {
    const HistoTable& table = historyTable();
    PrintSettings settings = PrintSettings::Read(PrintSettingsReader::HistoryReport);
    settings.printerName = PrinterDevices::PdfDeviceName();
    const QString pdf = data().path("history.pdf");
    for (auto _ : state) {
        PreviewDocument doc;
        toPdf(doc, pdf);
        buildHistory(doc, table, settings);
    }
    state.counters["pdf_MB"] = double(QFile(pdf).size()) / (1024 * 1024);
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_HistoryReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrinterDevices::SetPrinterListSource([] { return QStringList(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
