// A full read and a full write of the maximal configuration against the simulated unit on a
// pseudo-terminal. With a speed argument the unit keeps the timing of an honest line at that speed:
// the link sets 11-bit characters and the paced unit delivers each reply
// after the request's characters, the 3.5-character silence that ends a frame and the reply's
// characters. 0 runs as fast as the pseudo-terminal goes (the software's own cost).
//
// Counters:
//   transactions   requests the unit heard (status polls included)
//   bound_s        the honest bound: for every request, request characters + 3.5 characters of silence
//                  + reply characters, 11 bits each; for a write plus the fixed waits the transfer makes
//                  (the command layer's 100 ms between status polls, the 200 ms at the end)
//   waits_s        those fixed waits
//   bound_ratio    elapsed / bound_s: 1 is a link that adds nothing of its own
// BM_FullReadLateReplies reads the same configuration twice at the speed, on a clean line and with 1 %
// of the replies 1.1 s late (the default time-out is 1 s): clean_s, late_s, extra_s, late_replies.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CommFunctions.h"
#include "ConfigTransfer.h"
#include "MaximalConfig.h"
#include "ModbusSlave.h"
#include "SerialPort.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"
#include "VigilSimulator.h"

namespace {

using namespace std::chrono_literals;

// 11-bit characters: 8N2 here, as 8E1 would be on a real line; a Linux pseudo-terminal keeps no parity
// bit (it clears PARENB), but it keeps the second stop bit, which the paced unit reads from the line.
constexpr int kCharBits = 11;
constexpr const char* kFraming = ",n,8,2";
constexpr int kLatePercent = 1;
constexpr int kLateMs = 1100;

// Bytes of a request and of its reply on the wire.
size_t requestBytes(const SimRequest& r) {
    return r.function == 16 ? 9 + 2 * static_cast<size_t>(r.count) : 8;
}
size_t replyBytes(const SimRequest& r) {
    if (r.outcome == SimRequest::Outcome::Exception)
        return 5;
    return r.function == 3 ? 5 + 2 * static_cast<size_t>(r.count) : 8;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The fixed waits of a transfer, slept for real and added up.
class Waits {
public:
    Waits() {
        previousCommand_ = SetCommandSleep([this](int ms) { sleep(ms); });
        previousTransfer_ = ConfigTransfer::SetSleep([this](int ms) { sleep(ms); });
    }
    ~Waits() {
        SetCommandSleep(previousCommand_);
        ConfigTransfer::SetSleep(previousTransfer_);
    }
    void reset() { totalMs_ = 0; }
    double seconds() const { return totalMs_ / 1000.0; }

private:
    void sleep(int ms) {
        totalMs_ += ms;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    std::atomic<long> totalMs_{0};
    CommandSleep previousCommand_;
    ConfigTransfer::Sleep previousTransfer_;
};

struct Bench {
    explicit Bench(int baud) : baud(baud), sim(options(baud)) {
        const int speed = baud > 0 ? baud : 19200;
        link.Port().setDevicePath(1, sim.StartPty());
        link.Port().setSettings(std::to_string(speed) + kFraming);
        link.setCommPort(1);
        link.setTimeOut(1000);
        link.setMaxRetry(3);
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

    // The honest bound of what the unit heard since the log was cleared.
    double wireBound() const {
        if (baud <= 0)
            return 0;
        std::chrono::microseconds total{0};
        for (const SimRequest& r : sim.Requests())
            total += ModbusSlave::PacedExchange(requestBytes(r), replyBytes(r), baud, kCharBits, {});
        return seconds(total);
    }

    void report(benchmark::State& state, double elapsed, double waits) const {
        state.counters["transactions"] = static_cast<double>(sim.RequestCount());
        if (baud <= 0)
            return;
        const double bound = wireBound() + waits;
        state.counters["bound_s"] = bound;
        state.counters["waits_s"] = waits;
        state.counters["bound_ratio"] = elapsed / bound;
    }

    int baud;
    VigilSimulator sim;
    TavoComCtrl link;
    Waits waits;
};

// The maximal configuration's speed for the supervision port is set to the bench's line speed, so that
// the write ends without a speed change.
VigilMemClass maximalFor(TavoComCtrl& link) {
    VigilMemClass img = MaximalConfig::Make();
    img.setVitesseModbusE(link.CommBauds());
    img.setLink(&link);
    return img;
}

// One full read; its time in seconds, or a negative number when it failed.
double timedRead(Bench& b) {
    b.sim.ClearRequests();
    b.waits.reset();
    VigilMemClass img(&b.link);
    const auto start = std::chrono::steady_clock::now();
    TransferOutcome outcome;
    img.ReadFromVigil(1, &outcome);
    const double elapsed = seconds(std::chrono::steady_clock::now() - start);
    return outcome.completed ? elapsed : -1;
}

void BM_FullRead(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    b.sim.LoadConfigImage(maximalFor(b.link).FileBytes());
    double elapsed = 0;
    for (auto _ : state) {
        elapsed = timedRead(b);
        if (elapsed < 0)
            state.SkipWithError("the read failed");
    }
    b.report(state, elapsed, b.waits.seconds());
}

void BM_FullWrite(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    VigilMemClass img = maximalFor(b.link);
    double elapsed = 0;
    for (auto _ : state) {
        b.sim.ClearRequests();
        b.waits.reset();
        const auto start = std::chrono::steady_clock::now();
        if (img.SaveToVigil(1) != 0)
            state.SkipWithError("the write failed");
        elapsed = seconds(std::chrono::steady_clock::now() - start);
    }
    b.report(state, elapsed, b.waits.seconds());
}

// What 1 % of late replies cost a read: each late reply costs the time-out, the guard time of quiet
// after the reply and the attempt again.
void BM_FullReadLateReplies(benchmark::State& state) {
    Bench b(static_cast<int>(state.range(0)));
    b.sim.LoadConfigImage(maximalFor(b.link).FileBytes());
    double clean = 0, late = 0;
    size_t lateReplies = 0;
    for (auto _ : state) {
        b.sim.ClearFaults();
        clean = timedRead(b);
        b.sim.SetFault("late:" + std::to_string(kLateMs) + ",share=" + std::to_string(kLatePercent) +
                       ",seed=5");
        late = timedRead(b);
        lateReplies = 0;
        for (const SimRequest& r : b.sim.Requests()) lateReplies += !r.faults.empty();
        if (clean < 0 || late < 0)
            state.SkipWithError("a read failed");
    }
    state.counters["clean_s"] = clean;
    state.counters["late_s"] = late;
    state.counters["extra_s"] = late - clean;
    state.counters["late_replies"] = static_cast<double>(lateReplies);
    state.counters["transactions"] = static_cast<double>(b.sim.RequestCount());
}

BENCHMARK(BM_FullRead)->Arg(0)->Arg(19200)->Arg(9600)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_FullWrite)
    ->Arg(0)
    ->Arg(19200)
    ->Arg(9600)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_FullReadLateReplies)->Arg(19200)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
