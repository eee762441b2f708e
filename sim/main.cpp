// vigil-sim: the simulated Vigil central unit as a program. Prints "device=<path>" as its first line
// and serves until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>

#include "RunTimeError.h"
#include "VigilSimulator.h"

namespace {

// Exit codes follow the sysexits.h values: usage 64, data format 65, no input 66, input/output 74.
constexpr int kExitUsage = 64;
constexpr int kExitDataFile = 65;
constexpr int kExitNoInput = 66;
constexpr int kExitIo = 74;

const char* const kUsage =
    "usage: vigil-sim [--pty | --device PATH] [--unit N] [--baud N] [--config FILE] [--scenario FILE]\n"
    "                 [--fault SPEC]... [--busy-polls N] [--pace] [--turnaround MS] [--follow-speed]\n"
    "                 [--polling on|off] [--empty] [--firmware MAJOR.MINOR] [--events N]\n"
    "                 [--clock YYYY-MM-DDTHH:MM:SS] [--clock-frozen] [--verbose]\n"
    "Fault SPEC: KIND[:VALUE][,count=N][,address=A][,share=P][,seed=S] with KIND one of silent,\n"
    "late:MS, truncate:N, overlong:N, badcrc, echo-address, echo-quantity, garbage:N, busy-forever,\n"
    "flip; share=P hits a random P percent of the requests (seed=S replays the same choice).\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Accepts only a whole decimal integer within [low, high]. std::stoi throws on no digits or int
// overflow, which is turned into used 0; trailing text such as "12a" leaves used 2 of 3 and is
// refused too.
int Number(const std::string& text, const std::string& option, int low, int high) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < low || value > high)
        throw UsageError(option + " expects a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    return value;
}

struct Command {
    VigilSimulator::Options options;
    // Both --pty and --device set this field, so the last of them on the line decides.
    std::string device;  // empty: a pseudo-terminal
};

Command ParseArguments(int argc, char** argv) {
    Command command;
    VigilSimulator::Options& o = command.options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as this option's value and moves i past it, so the loop does not
        // read it as an option.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw UsageError(arg + " expects a value");
            return argv[++i];
        };
        if (arg == "--pty")
            command.device.clear();
        else if (arg == "--device")
            command.device = value();
        else if (arg == "--unit")
            o.unit = Number(value(), arg, 1, 255);
        else if (arg == "--baud")
            o.baud = Number(value(), arg, 50, 4000000);
        else if (arg == "--config")
            o.configFile = value();
        else if (arg == "--scenario")
            o.scenarioFile = value();
        else if (arg == "--fault")
            o.faults.push_back(value());
        else if (arg == "--busy-polls")
            o.busyPolls = Number(value(), arg, 0, 1000000);
        else if (arg == "--pace")
            o.pace = true;
        else if (arg == "--turnaround")
            o.turnaround = std::chrono::milliseconds{Number(value(), arg, 0, 60000)};
        else if (arg == "--follow-speed")
            o.followSpeed = true;
        else if (arg == "--empty")
            o.demoConfiguration = false;
        else if (arg == "--polling") {
            const std::string v = value();
            if (v != "on" && v != "off")
                throw UsageError("--polling expects on or off");
            o.polling = v == "on";
        } else if (arg == "--firmware") {
            const std::string v = value();
            // Splits at the first dot, so "3.12.1" gives minor "12.1", which Number refuses.
            const size_t dot = v.find('.');
            if (dot == std::string::npos)
                throw UsageError("--firmware expects MAJOR.MINOR");
            o.version.major = static_cast<uint16_t>(Number(v.substr(0, dot), arg, 0, 65535));
            o.version.minor = static_cast<uint16_t>(Number(v.substr(dot + 1), arg, 0, 65535));
        } else if (arg == "--events") {
            // Kept within 1..255 to match the event buffer's own upper limit.
            o.eventCapacity = static_cast<size_t>(Number(value(), arg, 1, 255));
        } else if (arg == "--clock") {
            const std::string v = value();
            // A date Parse cannot read leaves clockStart empty, and that case is refused as a
            // usage error.
            o.clockStart = UnitClock::Parse(v);
            if (!o.clockStart)
                throw UsageError("--clock expects a date and time YYYY-MM-DDTHH:MM:SS, not " + v);
        } else if (arg == "--clock-frozen") {
            o.clockFrozen = true;
        } else if (arg == "--verbose") {
            // Without this option the trace stays unset and nothing is printed on stderr.
            o.trace = [](const std::string& line) { std::cerr << "vigil-sim: " << line << '\n'; };
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            // Exits at once, so later arguments, even bad ones, are never checked.
            std::exit(0);
        } else {
            throw UsageError("unknown option " + arg);
        }
    }
    return command;
}

int WaitForStopSignal(const sigset_t& signals) {
    int signal = 0;
    // Blocks until one of the blocked signals is pending and takes it, with no signal handler
    // involved.
    sigwait(&signals, &signal);
    return signal;
}

}  // namespace

int main(int argc, char** argv) {
    // The serving thread inherits the blocked signals; only this thread takes them, with sigwait.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The mask must be set before the simulator starts its thread, since a new thread inherits the
    // mask of the thread that creates it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        Command command = ParseArguments(argc, argv);
        VigilSimulator simulator(command.options);
        const std::string path = command.device.empty()
                                     ? simulator.StartPty()
                                     : (simulator.StartOnDevice(command.device), command.device);
        // std::endl flushes, so a parent reading stdout gets the path line while the simulator is
        // running.
        std::cout << "device=" << path << std::endl;
        WaitForStopSignal(signals);
        // Reached only after SIGINT or SIGTERM, so the simulator is stopped before the normal
        // exit.
        simulator.Stop();
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "vigil-sim: " << e.what() << '\n' << kUsage;
        return kExitUsage;
    } catch (const RunTimeError& e) {
        std::cerr << "vigil-sim: " << e.description() << '\n';
        // A missing file and a file that cannot be parsed get their own exit codes; every other
        // run-time error counts as input/output.
        if (e.number() == ErrNo::FileNotFound)
            return kExitNoInput;
        if (e.number() == ErrNo::BadFileFormat)
            return kExitDataFile;
        return kExitIo;
    } catch (const std::invalid_argument& e) {
        std::cerr << "vigil-sim: " << e.what() << '\n';
        return kExitUsage;
    } catch (const std::exception& e) {
        std::cerr << "vigil-sim: " << e.what() << '\n';
        return kExitIo;
    }
}
