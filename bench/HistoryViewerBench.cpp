// The history viewer on a busy site's year: a history file of 365,000 lines (a thousand events a day,
// written in code page 1252 as the monitor writes them, days in the file's order shuffled by month so
// that sorting by date has work to do).
//
// BM_ReadFile, BM_SortByDate, BM_SaveFile: the core's three steps on their own (the file read into
// lines; the list sorted on its date column as a click on the column's title asks, both steps; the
// list written to a new file).
//
// BM_ViewerOpenSortSave: the window in file mode on the offscreen platform, as the user drives it:
// the file opened, sorted by date, saved under another name, each step until its result is shown.
// Counters: open_s, sort_s, save_s (goals: open at most 2 s, sort at most 1 s); longest_blocked_ms,
// the longest time the window's thread went without serving its events (a 5 ms timer measures it;
// blocked_open_ms, blocked_sort_ms, blocked_save_ms the same for each step);
// peak_rss_mb, the process's peak resident memory over the run (goal: at most 300 MB), counted from
// the start of this benchmark when the system lets the peak be reset (peak_reset 1); rss_before_mb,
// rss_open_mb, rss_saved_mb the resident memory before the file is opened, once it is shown, once the
// list is saved; close_s the time the window takes to close and let its lines go. Run it alone for that
// figure:
//   history_viewer_bench --benchmark_filter=BM_ViewerOpenSortSave
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "DataDirectory.h"
#include "EventColumns.h"
#include "EventTableModel.h"
#include "Global.h"
#include "HistoFilesSettings.h"
#include "HistoryFile.h"
#include "MainWindowHost.h"
#include "SortList.h"
#include "TavoComCtrl.h"
#include "TavoSession.h"
#include "UserMessage.h"
#include "wHistoFile.h"

namespace {

constexpr int kLines = 365000;

// The data directory with the delivered stores (the column titles, the event texts), for the run.
class BenchData {
public:
    BenchData() {
        for (const char* name : {"tavo1.dat", "tavo2.dat"})
            QFile::copy(QString(TAVO_BIN_DIR) + "/" + name, dir.filePath(name));
        CloseStores();
        DataDirectory::SetOverride(dir.path());
        DataDirectory::Reset();
        HistoFilesSettings::WritePath(dir.path());
        SetBeepSink([] {});
        writeYear(path("year.his"));
    }
    ~BenchData() { CloseStores(); }

    QString path(const QString& name) const { return dir.filePath(name); }

private:
    // A year of events, a thousand a day; the months come in a shuffled order.
    static void writeYear(const QString& file) {
        static const char* const types[] = {"KT410", "KT610", "6I6O", "12I"};
        static const char* const events[] = {"Alarme", "Retour",
                                             "D\xe9"
                                             "faut",
                                             "Acquit"};
        static const char* const places[] = {"Chaufferie - Pression basse circuit primaire",
                                             "Hall d'entr\xe9"
                                             "e - Porte principale",
                                             "", "Atelier - D\xe9tecteur 4"};
        static const int monthOrder[] = {7, 2, 11, 5, 1, 9, 12, 3, 8, 6, 10, 4};
        static const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        std::ofstream out(file.toStdString(), std::ios::binary);
        out << "Date\tType\tModule\tVoie\t\xc9v\xe9nement\tTexte\r\n";
        int written = 0;
        char date[32];
        for (int month : monthOrder)
            for (int day = 1; day <= monthDays[month - 1]; ++day)
                for (int i = 0; i < 1000 && written < kLines; ++i, ++written) {
                    const int seconds = (i * 86) % 86400;
                    std::snprintf(date, sizeof date, "%02d/%02d/2025 %02d:%02d:%02d", day, month,
                                  seconds / 3600, seconds / 60 % 60, seconds % 60);
                    char fields[16];
                    std::snprintf(fields, sizeof fields, "%02d\t%02d", 1 + i % 64, 1 + i % 24);
                    out << date << '\t' << types[i % 4] << '\t' << fields << '\t' << events[i % 4] << '\t'
                        << places[i % 4] << "\r\n";
                }
    }

    QTemporaryDir dir;
};

BenchData& data() {
    static BenchData d;
    return d;
}

// The list of the file, with the viewer's titles.
void loadList(EventTableModel& list) {
    list.setTitles(EventColumns::Titles(EventColumns::AckTitles, EventColumns::StoreTexts()));
    HistoryFileLines read = ReadHistoryFile(data().path("year.his"));
    list.Append(std::move(read.lines));
}

void BM_ReadFile(benchmark::State& state) {
    const QString path = data().path("year.his");
    for (auto _ : state) {
        HistoryFileLines read = ReadHistoryFile(path);
        if (read.failure || read.lines.size() != size_t(kLines))
            state.SkipWithError("the file was not read whole");
        benchmark::DoNotOptimize(read.lines.data());
    }
    state.counters["lines"] = kLines;
}

void BM_SortByDate(benchmark::State& state) {
    EventTableModel list;
    loadList(list);
    for (auto _ : state) {
        state.PauseTiming();
        list.SortBy(EventColumns::Event, Qt::AscendingOrder);  // a list not in date order
        state.ResumeTiming();
        const SortChoice choice = NextSort(list, EventColumns::DateTime);
        list.ApplySort(list.SortedRows(choice.column, choice.order), choice.column, choice.order);
    }
    if (list.Row(0).columns[EventColumns::DateTime] != "01/01/2025 00:00:00")
        state.SkipWithError("not sorted by date");
}

void BM_SaveFile(benchmark::State& state) {
    EventTableModel list;
    loadList(list);
    const QString path = data().path("saved.his");
    for (auto _ : state) {
        if (SaveHistoryFile(path, list))
            state.SkipWithError("not saved");
    }
    QFile::remove(path);
}

// What the viewer asks of a main window, on a bare frame.
class BenchHost : public MainWindowHost {
public:
    BenchHost() {
        frame.setCentralWidget(area = new QMdiArea(&frame));
        toolbar = frame.addToolBar("tbrTools");
        frame.resize(1280, 800);
        frame.show();
    }
    QString PanelText(const QString& key) const override {
        return panels.count(key) ? panels.at(key) : QString();
    }
    void setPanelText(const QString& key, const QString& text) override { panels[key] = text; }
    void setPanelVisible(const QString&, bool) override {}
    bool MenuEnable(const QString&) const override { return true; }
    void setMenuEnable(const QString&, bool) override {}
    void setMenusSuspended(bool) override {}
    QToolBar* Toolbar() const override { return toolbar; }
    QMdiArea* MdiArea() const override { return area; }

    QMainWindow frame;
    QMdiArea* area = nullptr;
    QToolBar* toolbar = nullptr;
    std::map<QString, QString> panels;
};

// A figure of /proc/self/status in MB: VmHWM the peak resident memory, VmRSS the present one.
double statusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == field + ":") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
    return -1;
}
// Resets the peak to the present figure, where the system allows.
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return bool(clear);
}

// Runs the window's event loop until the viewer tells that its job is shown; the seconds it took.
double untilShown(wHistoFile& viewer, const std::function<void()>& command) {
    QElapsedTimer clock;
    QEventLoop loop;
    const QMetaObject::Connection done =
        QObject::connect(&viewer, &wHistoFile::jobEnded, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    clock.start();
    command();
    loop.exec();
    QObject::disconnect(done);
    return clock.elapsed() / 1000.0;
}

void BM_ViewerOpenSortSave(benchmark::State& state) {
    const QString path = data().path("year.his");
    const QString saved = data().path("year-sorted.his");
    TavoSession session(std::make_unique<TavoComCtrl>());
    BenchHost host;
    const bool peakReset = resetPeakResident();
    for (auto _ : state) {
        wHistoFile* viewer = wHistoFile::Open(session, host, wHistoFile::Mode::File);
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longest = 0, whole = 0;
        QTimer probe;
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        probe.start();
        // The longest blocked interval of each step, and of the whole run.
        const auto stepBlocked = [&](const char* name) {
            state.counters[name] = double(longest);
            whole = std::max(whole, longest);
            longest = 0;
        };
        state.counters["rss_before_mb"] = statusMb("VmRSS");
        const double open = untilShown(*viewer, [&] { viewer->OpenFile(path); });
        stepBlocked("blocked_open_ms");
        state.counters["rss_open_mb"] = statusMb("VmRSS");
        const double sort =
            untilShown(*viewer, [&] { viewer->lvwHisto_ColumnClick(EventColumns::DateTime); });
        stepBlocked("blocked_sort_ms");
        const double save = untilShown(*viewer, [&] { viewer->SaveAs(saved); });
        stepBlocked("blocked_save_ms");
        state.counters["rss_saved_mb"] = statusMb("VmRSS");
        probe.stop();
        if (viewer->List().Count() != kLines || !viewer->List().Sorted() || !QFile::exists(saved))
            state.SkipWithError("the file was not opened, sorted and saved whole");
        state.counters["open_s"] = open;
        state.counters["sort_s"] = sort;
        state.counters["save_s"] = save;
        state.counters["longest_blocked_ms"] = double(whole);
        QElapsedTimer closing;
        closing.start();
        viewer->mnuFileCloseHisto_Click();
        while (!host.area->subWindowList().isEmpty()) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state.counters["close_s"] = closing.elapsed() / 1000.0;
        QFile::remove(saved);
    }
    state.counters["peak_rss_mb"] = statusMb("VmHWM");
    state.counters["peak_reset"] = peakReset ? 1 : 0;
}

BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortByDate)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ViewerOpenSortSave)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
