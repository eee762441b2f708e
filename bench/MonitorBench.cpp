// The event monitor's poll cycle.
//
// BM_TickProcessing: one tick over a full buffer of 255 events that changed since the last tick, all
// of them read again (13 block reads) and turned into lines, with the unit behind the link's scripted
// port (no line: what the program itself spends). BM_ListsPass: the window's share of that tick, the
// 255 events applied to the two live lists. BM_TickAndLists: both, the figure for the goal of 5 ms.
//
// BM_HundredThousandEvents: 100,000 events stored in the simulated unit (on a pseudo-terminal, a full
// buffer of 255 that the unit keeps rotating) and taken by the poll cycle tick after tick, logged to the
// history files and confirmed; counters: lost (events of the unit never logged) and doubled (lines
// logged twice), events_per_s.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <thread>

#include "AlarmLists.h"
#include "CommFunctions.h"
#include "FakeVigilUnit.h"
#include "PollCycle.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"

namespace {

const QString kHeader = "Date\tType\tModule\tVoie\tEvent\tScribe";

EventColumns::TextSource benchTexts() {
    return [](int number) { return QString("Event text %1").arg(number); };
}

VigilMemClass demoConfiguration() {
    VigilMemClass conf;
    conf.ReadFromFile(TAVO_DEMO_CONFIG);
    return conf;
}

// Six words of an event: module, channel, code, a date and the transfer flag.
std::vector<uint16_t> eventWords(int i, int flag) {
    const int module = 1 + (i / 24) % 64, channel = 1 + i % 24;
    const int code = i % 3 == 0 ? 0xF2 : i % 3 == 1 ? 0xF1 : (i % 15) << 4;
    return {
        uint16_t(module << 8 | 1),       uint16_t(code << 8 | channel),      2008,
        uint16_t((1 + i % 28) << 8 | 3), uint16_t((i % 60) << 8 | (i % 24)), uint16_t(flag << 8 | (i % 60))};
}

// A unit with 255 stored events, all received already, whose counter moves at every status read.
struct FullBuffer {
    FullBuffer() {
        for (int i = 0; i < 255; ++i)
            for (uint16_t w : eventWords(i, 1)) words.push_back(w);
        unit.read = [this](uint16_t start, uint16_t count) -> std::vector<uint16_t> {
            if (start == 1 && count == 2)
                return {uint16_t(0x4000 | 255), ++counter};
            if (start >= 256 && start < 256 + 255) {
                const size_t first = size_t(start - 256) * 6;
                std::vector<uint16_t> block(words.begin() + first, words.begin() + first + count);
                return block;
            }
            return std::vector<uint16_t>(count, 0);
        };
    }
    FakeVigilUnit unit;
    std::vector<uint16_t> words;
    uint16_t counter = 0;
};

void BM_TickProcessing(benchmark::State& state) {
    FullBuffer b;
    QTemporaryDir dir;
    const VigilMemClass conf = demoConfiguration();
    PollCycle cycle(b.unit.link(), 1, EventLineBuilder(&conf, benchTexts()),
                    HistoryLogger(dir.path(), 1, kHeader));
    for (auto _ : state) {
        const TickResult r = cycle.Tick();
        if (r.records.size() != 255)
            state.SkipWithError("the buffer was not read whole");
        benchmark::DoNotOptimize(r.lines.size());
    }
}

void BM_ListsPass(benchmark::State& state) {
    FullBuffer b;
    QTemporaryDir dir;
    const VigilMemClass conf = demoConfiguration();
    PollCycle cycle(b.unit.link(), 1, EventLineBuilder(&conf, benchTexts()),
                    HistoryLogger(dir.path(), 1, kHeader));
    const TickResult r = cycle.Tick();
    AlarmLists lists;
    lists.ApplyPass(r.records, r.lines);
    for (auto _ : state) benchmark::DoNotOptimize(lists.ApplyPass(r.records, r.lines));
    state.counters["ack_lines"] = lists.Ack().Count();
    state.counters["nack_lines"] = lists.Nack().Count();
}

void BM_TickAndLists(benchmark::State& state) {
    FullBuffer b;
    QTemporaryDir dir;
    const VigilMemClass conf = demoConfiguration();
    PollCycle cycle(b.unit.link(), 1, EventLineBuilder(&conf, benchTexts()),
                    HistoryLogger(dir.path(), 1, kHeader));
    AlarmLists lists;
    for (auto _ : state) {
        const TickResult r = cycle.Tick();
        benchmark::DoNotOptimize(lists.ApplyPass(r.records, r.lines));
    }
}

// Every line of the history files of a folder.
QStringList loggedLines(const QString& folder) {
    QStringList lines;
    for (const QString& name : QDir(folder).entryList({"*.his"}, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QStringList fileLines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        fileLines.removeFirst();
        lines += fileLines;
    }
    return lines;
}

void BM_HundredThousandEvents(benchmark::State& state) {
    const int total = int(state.range(0));
    const int perTick = int(state.range(1));
    const CommandSleep previousSleep =
        SetCommandSleep([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    for (auto _ : state) {
        VigilSimulator::Options o;
        o.demoConfiguration = false;
        o.eventCapacity = 255;
        VigilSimulator sim(o);
        TavoComCtrl link;
        link.Port().setDevicePath(1, sim.StartPty());
        link.setCommPort(1);
        link.setTimeOut(500);
        link.setMaxRetry(3);
        link.setPortOpen(true);
        QTemporaryDir dir;
        PollCycle cycle(link, 1, EventLineBuilder(nullptr, benchTexts()),
                        HistoryLogger(dir.path(), 1, kHeader));

        // The unit stores events between ticks, never more than the buffer's received events make
        // room for: a unit that dropped an event nobody took would lose it whatever the PC does.
        int stored = 0, ticks = 0;
        const auto start = std::chrono::steady_clock::now();
        while (stored < total || sim.Events().empty() || sim.Events().back().transferFlag == 0) {
            int room = 255 - int(sim.Events().size());
            for (const UnitEvent& e : sim.Events()) room += e.transferFlag != 0 ? 1 : 0;
            for (int n = 0; n < std::min({perTick, room, total - stored}); ++n, ++stored) {
                // A distinct time for every event: one second apart from 01/01/2008.
                const int64_t t = stored;
                UnitEvent e;
                e.module = uint8_t(1 + stored % 64);
                e.channel = uint8_t(1 + (stored / 64) % 24);
                e.code = 0xF2;
                e.time = UnitDateTime{2008,
                                      1 + int(t / (86400 * 28)) % 12,
                                      1 + int(t / 86400) % 28,
                                      int(t / 3600) % 24,
                                      int(t / 60) % 60,
                                      int(t % 60)};
                sim.AddEvent(e);
            }
            cycle.Tick();
            ++ticks;
            if (ticks > 100 * (total / std::max(1, perTick) + 10)) {
                state.SkipWithError("the monitor does not keep up");
                break;
            }
        }
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        link.setPortOpen(false);
        sim.Stop();

        const QStringList lines = loggedLines(dir.path());
        const qsizetype distinct = QSet<QString>(lines.begin(), lines.end()).size();
        state.counters["events"] = stored;
        state.counters["logged"] = double(lines.size());
        state.counters["lost"] = double(stored - distinct);
        state.counters["doubled"] = double(lines.size() - distinct);
        state.counters["ticks"] = ticks;
        state.counters["events_per_s"] = stored / elapsed;
    }
    SetCommandSleep(previousSleep);
}

BENCHMARK(BM_TickProcessing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListsPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TickAndLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HundredThousandEvents)
    ->Args({100000, 200})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
