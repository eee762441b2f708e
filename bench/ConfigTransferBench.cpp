// A full read and a full write of the maximal configuration against the simulated unit on a
// pseudo-terminal. With a speed argument the unit delivers each reply when its last byte would arrive
// on a real line at that speed; 0 runs as fast as the pseudo-terminal goes (the software's own cost).
//
// Counters: transactions (requests answered, status polls included), wire_bytes (requests and replies),
// wire_s (the time those bytes take on the line at 10 bits per byte: a lower bound that leaves out the
// gaps between frames and the unit's turnaround) and wire_ratio (elapsed / wire_s).
#include <benchmark/benchmark.h>

#include <chrono>

#include "MaximalConfig.h"
#include "ModbusSlave.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"

namespace {

// Bytes of one request and its reply on the wire (function 3 or 16).
size_t wireBytes(const SimRequest& r) {
    if (r.function == 3)
        return 8 + 5 + 2 * static_cast<size_t>(r.count);
    return 9 + 2 * static_cast<size_t>(r.count) + 8;
}

struct Bench {
    explicit Bench(int baud) : sim(options(baud)) {
        link.Port().setDevicePath(1, sim.StartPty());
        link.setCommPort(1);
        link.setCommBauds(baud > 0 ? baud : 19200);
        link.setTimeOut(1000);
        link.setMaxRetry(1);
        link.setPortOpen(true);
    }
    ~Bench() {
        link.setPortOpen(false);
        sim.Stop();
    }
    static VigilSimulator::Options options(int baud) {
        VigilSimulator::Options o;
        o.demoConfiguration = false;
        o.baud = baud > 0 ? baud : 19200;
        o.pace = baud > 0;
        return o;
    }

    // Counters of the last iteration, which took `elapsed` seconds.
    void report(benchmark::State& state, int baud, double elapsed) const {
        size_t bytes = 0;
        const std::vector<SimRequest> requests = sim.Requests();
        for (const SimRequest& r : requests) bytes += wireBytes(r);
        state.counters["transactions"] = static_cast<double>(requests.size());
        state.counters["wire_bytes"] = static_cast<double>(bytes);
        if (baud > 0) {
            const double wire = static_cast<double>(bytes) * 10.0 / baud;
            state.counters["wire_s"] = wire;
            state.counters["wire_ratio"] = elapsed / wire;
        }
    }

    VigilSimulator sim;
    TavoComCtrl link;
};

// The maximal configuration's speed for the supervision port is set to the bench's line speed, so that
// the write ends without a speed change.
VigilMemClass maximalFor(TavoComCtrl& link) {
    VigilMemClass img = MaximalConfig::Make();
    img.setVitesseModbusE(link.CommBauds());
    img.setLink(&link);
    return img;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_FullRead(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    Bench b(baud);
    b.sim.LoadConfigImage(maximalFor(b.link).FileBytes());
    double elapsed = 0;
    for (auto _ : state) {
        b.sim.ClearRequests();
        VigilMemClass img(&b.link);
        const auto start = std::chrono::steady_clock::now();
        if (img.ReadFromVigil(1) != 0)
            state.SkipWithError("the read failed");
        elapsed = seconds(start);
    }
    b.report(state, baud, elapsed);
}

void BM_FullWrite(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    Bench b(baud);
    VigilMemClass img = maximalFor(b.link);
    double elapsed = 0;
    for (auto _ : state) {
        b.sim.ClearRequests();
        const auto start = std::chrono::steady_clock::now();
        if (img.SaveToVigil(1) != 0)
            state.SkipWithError("the write failed");
        elapsed = seconds(start);
    }
    b.report(state, baud, elapsed);
}

BENCHMARK(BM_FullRead)->Arg(0)->Arg(19200)->Arg(9600)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FullWrite)
    ->Arg(0)
    ->Arg(19200)
    ->Arg(9600)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
