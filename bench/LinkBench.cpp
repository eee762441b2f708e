// The link's figures:
//  - one read transaction of 2, 33 and 125 registers, by our link and by libmodbus's own master on
//    the same line, against two slaves: libmodbus serving over socat's pseudo-terminal pair, and the
//    simulated unit (vigil-sim, in-process, answering as fast as it can) on its pseudo-terminal; the
//    ratio of the two masters is printed at the end of the run;
//  - the processor time the process spends while the link waits 5 s for a unit that stays silent;
//  - how long past its time-out a silent attempt ends, next to a plain sleep of the same length.
#include <benchmark/benchmark.h>
#include <modbus/modbus.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "LibmodbusSlave.h"
#include "PtyPair.h"
#include "SerialPort.h"
#include "SocatPair.h"
#include "TavoComCtrl.h"
#include "VigilSimulator.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kUnit = 1;
constexpr int kFirstRegister = 0x1000;

// socat's pair with libmodbus serving on its second end, for the whole run.
struct SocatLine {
    SocatPair pair;
    LibmodbusSlave slave{pair.second(), kUnit};
    SocatLine() {
        for (int i = 0; i < 125; ++i) slave.setRegister(kFirstRegister + i, static_cast<uint16_t>(i * 257));
    }
};

// The device a master opens to reach libmodbus; empty when socat is missing.
std::string libmodbusDevice() {
    static const std::unique_ptr<SocatLine> line =
        SocatPair::Available() ? std::make_unique<SocatLine>() : nullptr;
    return line ? line->pair.first() : std::string();
}

// The device a master opens to reach the simulated unit.
std::string simulatorDevice() {
    static VigilSimulator simulator;
    static const std::string device = simulator.StartPty();
    return device;
}

using DeviceOf = std::string (*)();

std::chrono::microseconds cpuTime(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

void BM_LinkRead(benchmark::State& state, DeviceOf deviceOf) {
    const std::string device = deviceOf();
    if (device.empty())
        return state.SkipWithError("socat is not installed");
    TavoComCtrl link;
    link.Port().setDevicePath(1, device);
    link.setTimeOut(1000);
    link.setPortOpen(true);
    const int quantity = static_cast<int>(state.range(0));
    std::vector<int32_t> results;
    for (auto _ : state) {
        if (link.ReadWords(kUnit, kFirstRegister, quantity, results) != eCommErrNone)
            return state.SkipWithError("the read failed");
        benchmark::DoNotOptimize(results.data());
    }
}

void BM_LibmodbusRead(benchmark::State& state, DeviceOf deviceOf) {
    const std::string device = deviceOf();
    if (device.empty())
        return state.SkipWithError("socat is not installed");
    modbus_t* master = modbus_new_rtu(device.c_str(), 9600, 'N', 8, 1);
    modbus_set_slave(master, kUnit);
    modbus_set_response_timeout(master, 1, 0);
    if (modbus_connect(master) != 0) {
        modbus_free(master);
        return state.SkipWithError("libmodbus cannot open the line");
    }
    const int quantity = static_cast<int>(state.range(0));
    std::vector<uint16_t> results(static_cast<size_t>(quantity));
    for (auto _ : state) {
        if (modbus_read_registers(master, kFirstRegister, quantity, results.data()) != quantity) {
            state.SkipWithError("the read failed");
            break;
        }
        benchmark::DoNotOptimize(results.data());
    }
    modbus_close(master);
    modbus_free(master);
}

double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// Reads of 2, 33 and 125 registers, in wall-clock microseconds, with the minimum among repetitions.
void readQuantities(benchmark::internal::Benchmark* b) {
    b->Arg(2)
        ->Arg(33)
        ->Arg(125)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->ComputeStatistics("min", minimum);
}
BENCHMARK_CAPTURE(BM_LinkRead, libmodbus_over_socat, libmodbusDevice)->Apply(readQuantities);
BENCHMARK_CAPTURE(BM_LibmodbusRead, libmodbus_over_socat, libmodbusDevice)->Apply(readQuantities);
BENCHMARK_CAPTURE(BM_LinkRead, vigil_sim, simulatorDevice)->Apply(readQuantities);
BENCHMARK_CAPTURE(BM_LibmodbusRead, vigil_sim, simulatorDevice)->Apply(readQuantities);

// A link towards a silent unit: a pseudo-terminal whose far end never answers.
struct SilentLine {
    explicit SilentLine(std::chrono::milliseconds timeOut) {
        link.Port().setDevicePath(1, pty.devicePath());
        link.setTimeOut(static_cast<int32_t>(timeOut.count()));
        link.setPortOpen(true);
    }
    PtyPair pty;
    TavoComCtrl link;
};

// How far each wait ran past its planned length: mean, largest and smallest, as counters.
class Overshoot {
public:
    explicit Overshoot(std::chrono::milliseconds planned) : planned_(planned) {}

    void add(benchmark::State& state, Clock::duration elapsed) {
        const double overshoot = std::chrono::duration<double, std::micro>(elapsed - planned_).count();
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        total_ += overshoot;
        worst_ = std::max(worst_, overshoot);
        least_ = std::min(least_, overshoot);
    }
    void publish(benchmark::State& state) const {
        state.counters["overshoot_mean_us"] = total_ / static_cast<double>(state.iterations());
        state.counters["overshoot_max_us"] = worst_;
        state.counters["overshoot_min_us"] = least_;
    }

private:
    std::chrono::milliseconds planned_;
    double total_ = 0, worst_ = 0, least_ = 1e12;
};

void BM_CpuWhileWaitingForASilentUnit(benchmark::State& state) {
    SilentLine line(std::chrono::milliseconds(state.range(0)));
    TavoComCtrl& link = line.link;
    std::vector<int32_t> results;
    std::chrono::microseconds process{}, thread{}, wall{};
    for (auto _ : state) {
        const auto processBefore = cpuTime(RUSAGE_SELF), threadBefore = cpuTime(RUSAGE_THREAD);
        const auto start = Clock::now();
        benchmark::DoNotOptimize(link.ReadWords(kUnit, 0, 2, results));
        wall += std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
        process += cpuTime(RUSAGE_SELF) - processBefore;
        thread += cpuTime(RUSAGE_THREAD) - threadBefore;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["process_cpu_ms"] = process.count() / 1000.0 / n;
    state.counters["thread_cpu_ms"] = thread.count() / 1000.0 / n;
    state.counters["cpu_share_%"] = 100.0 * process.count() / static_cast<double>(wall.count());
}
BENCHMARK(BM_CpuWhileWaitingForASilentUnit)
    ->Arg(5000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TimeOutOvershoot(benchmark::State& state) {
    const auto timeOut = std::chrono::milliseconds(state.range(0));
    SilentLine line(timeOut);
    Overshoot overshoot(timeOut);
    std::vector<int32_t> results;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(line.link.ReadWords(kUnit, 0, 2, results));
        overshoot.add(state, Clock::now() - start);
    }
    overshoot.publish(state);
}
BENCHMARK(BM_TimeOutOvershoot)->Arg(100)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same measure for a plain sleep of the same length: what the machine's scheduler adds anyway.
void BM_SleepOvershootReference(benchmark::State& state) {
    const auto length = std::chrono::milliseconds(state.range(0));
    Overshoot overshoot(length);
    for (auto _ : state) {
        const auto start = Clock::now();
        std::this_thread::sleep_for(length);
        overshoot.add(state, Clock::now() - start);
    }
    overshoot.publish(state);
}
BENCHMARK(BM_SleepOvershootReference)
    ->Arg(100)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Prints, after the table, our link's transaction time over libmodbus's for each slave and quantity,
// wall-clock and processor time of the calling thread: of the single run, or of the median and the
// minimum when the run has repetitions. On a busy machine the wall-clock figures mostly measure the
// scheduler (the slave is another thread or process); the processor time is the steadier comparison.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool aggregate = run.run_type == Run::RT_Aggregate;
            if (aggregate && run.aggregate_name != "median" && run.aggregate_name != "min")
                continue;
            const std::string& function = run.run_name.function_name;  // "BM_LinkRead/vigil_sim"
            const size_t slash = function.find('/');
            if (slash == std::string::npos)
                continue;
            const std::string master = function.substr(0, slash);
            const Key key{function.substr(slash + 1), run.run_name.args,
                          aggregate ? run.aggregate_name : "single"};
            if (master == "BM_LinkRead")
                times_[key].ours = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (master == "BM_LibmodbusRead")
                times_[key].theirs = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [key, pair] : times_) {
            const auto& [ours, theirs] = pair;
            if (ours.wall <= 0 || theirs.wall <= 0)
                continue;
            std::printf(
                "%s, read of %s registers (%s): wall link %.0f us / libmodbus %.0f us = %.2f; "
                "processor link %.1f us / libmodbus %.1f us = %.2f\n",
                key.slave.c_str(), key.quantity.c_str(), key.statistic.c_str(), ours.wall, theirs.wall,
                ours.wall / theirs.wall, ours.cpu, theirs.cpu, ours.cpu / theirs.cpu);
        }
    }

private:
    struct Key {
        std::string slave, quantity, statistic;
        auto operator<=>(const Key&) const = default;
    };
    struct Time {
        double wall = 0, cpu = 0;  // per transaction, in the benchmark's unit (microseconds)
    };
    struct Pair {
        Time ours, theirs;
    };
    std::map<Key, Pair> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
