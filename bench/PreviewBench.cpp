// The preview of a synthetic 550-page report (the size of a full configuration's report): building it,
// changing page and zoom in the viewer (the whole page painted each time), and writing it as a PDF, both from
// the stored pages and streamed while the document is built.
//
// Counters: pages, bytes_per_page (memory the stored pages hold), peak_rss_MB (the process's peak
// resident memory so far, from /proc/self/status VmHWM). The viewer benchmarks run before the PDF ones,
// so their peak is the peak of previewing.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWindow>

#include "PageImage.h"
#include "Preview21.h"
#include "PrinterDevices.h"

namespace {

constexpr int kPages = 550;

double peakRssMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

QImage logo() {
    static const QImage picture = [] {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 170));
        return image;
    }();
    return picture;
}

// A configuration report's look: a header with the logo and the title, a footer with the page number,
// sections with a boxed title, label and value columns, a paragraph now and then.
void buildReport(PreviewDocument& doc) {
    doc.setMarginLeft(20);
    doc.setMarginRight(20);
    doc.setMarginTop(40);
    doc.setMarginBottom(20);
    doc.setAfterNewPage([&doc](int) {
        doc.PaintPicture(logo(), 10, 0, 25, 25);
        doc.setFontBold(true);
        doc.setFontSize(14);
        doc.PrintAt(40, 10, "Configuration of the Vigil central unit");
        doc.setFontSize(10);
        doc.setFontBold(false);
        doc.PrintAt(40, 18, "Unit 17 - read on 2024-05-12 10:42");
        doc.Ligne(false, 20, 30, false, 190, 30);
    });
    doc.setBeforeNewPage([&doc](int page) {
        doc.Ligne(false, 20, 280, false, 190, 280);
        doc.PrintAt(170, 282, QString("Page %1").arg(page));
    });
    doc.StartDoc();
    int section = 0;
    while (true) {
        ++section;
        doc.setFontBold(true);
        const double top = doc.CurrentY();
        doc.PrintAt(22, std::nullopt, QString("Module %1 - input card, 24 channels").arg(section), true);
        doc.Rectangle(false, 20, top - 1, false, 190, doc.CurrentY());
        doc.setFontBold(false);
        for (int channel = 1; channel <= 24; ++channel) {
            doc.PrintAt(20, std::nullopt, QString("Channel %1 - mirror, library text").arg(channel));
            doc.PrintAt(120, std::nullopt,
                        QString("Door %1, normally closed, delay 30 s, lamp %2")
                            .arg(section * 24 + channel)
                            .arg(channel % 8 + 1),
                        true);
            if (doc.PageCount() > kPages || doc.CurrentPage() > kPages)
                break;
        }
        if (doc.PageCount() > kPages || doc.CurrentPage() > kPages)
            break;
        doc.PrintParagraph(
            "Scribe text of the module: the channels above are polled every cycle; an event "
            "on any of them is printed on the unit's own printer and sent to the supervising PC.");
    }
    doc.EndDoc();
}

// Paints the page the viewer shows, whole, as the screen would (also the part scrolled out of view).
void paintShownPage(Preview21& preview) {
    static QImage target;
    if (target.size() != preview.imgPage->size())
        target = QImage(preview.imgPage->size(), QImage::Format_ARGB32_Premultiplied);
    preview.imgPage->render(&target);
}

// The document of the viewer benchmarks, built once.
Preview21& viewer() {
    static Preview21* shown = [] {
        auto* preview = new Preview21;
        preview->resize(1000, 800);
        preview->show();
        while (!preview->windowHandle() || !preview->windowHandle()->isExposed())
            QApplication::processEvents();
        buildReport(preview->Document());
        return preview;
    }();
    return *shown;
}

void BM_BuildPreview(benchmark::State& state) {
    size_t bytes = 0;
    int pages = 0;
    for (auto _ : state) {
        PreviewDocument doc;
        buildReport(doc);
        pages = doc.PageCount();
        bytes = doc.StoredBytes();
    }
    state.counters["pages"] = pages;
    state.counters["bytes_per_page"] = double(bytes) / pages;
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_BuildPreview)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PageChange(benchmark::State& state) {
    Preview21& preview = viewer();
    QAction* next = preview.Button("Next");
    QAction* first = preview.Button("First");
    for (auto _ : state) {
        if (preview.ShownPage() == preview.Document().PageCount() - 1)
            first->trigger();
        else
            next->trigger();
        paintShownPage(preview);
    }
    state.counters["pages"] = preview.Document().PageCount();
    state.counters["bytes_per_page"] =
        double(preview.Document().StoredBytes()) / preview.Document().PageCount();
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_PageChange)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_ZoomToggle(benchmark::State& state) {
    Preview21& preview = viewer();
    QAction* zoom = preview.Button("Zoom");
    for (auto _ : state) {
        zoom->trigger();
        paintShownPage(preview);
    }
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_ZoomToggle)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_PdfFromStoredPages(benchmark::State& state) {
    Preview21& preview = viewer();
    QTemporaryDir folder;
    preview.Document().setPdfFileName(folder.filePath("report.pdf"));
    for (auto _ : state) preview.Document().PrintStoredPages();
    state.counters["pdf_bytes"] = double(QFile(folder.filePath("report.pdf")).size());
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_PdfFromStoredPages)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BuildStreamedToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    for (auto _ : state) {
        PreviewDocument doc;
        doc.setOutput(ePrtDestPrinter);
        doc.setPdfFileName(folder.filePath("report.pdf"));
        buildReport(doc);
    }
    state.counters["pdf_bytes"] = double(QFile(folder.filePath("report.pdf")).size());
    state.counters["peak_rss_MB"] = peakRssMb();
}
BENCHMARK(BM_BuildStreamedToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir configHome;  // the viewer keeps its zoom there, not in the user's folder
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    PrinterDevices::SetPrinterListSource([] { return QStringList(); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
