#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ModbusSlave.h"
#include "Scenario.h"
#include "SimFault.h"
#include "SimLine.h"
#include "VigilUnit.h"

// A simulated Vigil central unit serving a serial line on its own thread: a pseudo-terminal whose
// slave device the PC opens, or a real serial device. Every accessor is thread-safe and may be called
// while it serves; faults, lamps, events and the rest change what the next request sees.
class VigilSimulator {
public:
    struct Options {
        int unit = 1;       // the unit number (Modbus slave address) it answers
        int baud = 9600;    // the line speed (pacing, device mode, speed following)
        int busyPolls = 2;  // status polls showing "command in progress" after a command
        bool pace = false;  // deliver each reply when its last byte would arrive on a real line
        std::chrono::microseconds turnaround{0};  // with pace: the unit's think time before it answers
        bool followSpeed = false;                 // after command 53 answer at the new supervision speed
        bool polling = true;                      // module bus polling at start
        bool demoConfiguration = true;            // start with events sent to the PC and modules 1, 2 present
        size_t eventCapacity = 200;               // events the buffer keeps (at most 255)
        UnitVersion version;
        std::string configFile;                         // a configuration file (89181 bytes) to start with
        std::string scenarioFile;                       // a scenario to play from the start of serving
        std::vector<std::string> faults;                // fault texts (SimFault) in force from the start
        size_t logLimit = 100000;                       // requests kept in the request log
        std::chrono::milliseconds frameGap{50};         // silence that ends a frame of unknown length
        std::function<void(const std::string&)> trace;  // a line per request, when set
        UnitClock::Source clock;                        // the host clock by default
        std::optional<UnitDateTime> clockStart;         // the unit's clock starts at this time
        bool clockFrozen = false;                       // the unit's clock stands still (scripted time)
    };

    // Loads the configuration file, the scenario and the faults of the options; raises RunTimeError
    // (configuration file) or std::invalid_argument (scenario, fault text) when one is bad.
    VigilSimulator();
    explicit VigilSimulator(Options options);
    ~VigilSimulator();
    VigilSimulator(const VigilSimulator&) = delete;
    VigilSimulator& operator=(const VigilSimulator&) = delete;

    // Serves on a new pseudo-terminal; returns the device path for the master to open.
    std::string StartPty();
    // Serves on a serial device (baud 0: the options' speed).
    void StartOnDevice(const std::string& path, int baud = 0);
    void Stop();
    bool Running() const;
    std::string DevicePath() const;

    // Faults (changeable while serving).
    void SetFault(const SimFault& fault);  // replaces the faults in force
    void SetFault(const std::string& spec);
    void AddFault(const SimFault& fault);
    void ClearFaults();
    std::vector<SimFault> Faults() const;
    void SilenceFor(std::chrono::milliseconds duration);

    // Configuration memory and scenario.
    void LoadConfigFile(const std::string& path);
    void LoadConfigImage(const std::vector<uint8_t>& image);
    void PlayScenario(const Scenario& scenario);  // starts now
    void LoadScenario(const std::string& path);   // starts now

    // What the unit saw.
    std::vector<SimRequest> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();
    std::vector<UnitCommand> Commands() const;
    void ClearCommands();

    // Register blocks. ReadBlock shows what a master's read would get, without using up a busy poll;
    // WriteBlock is a master's write (a write to the command block carries the command out).
    std::vector<uint16_t> ReadBlock(uint16_t address, uint16_t count) const;
    UnitException WriteBlock(uint16_t address, const std::vector<uint16_t>& values);

    // Unit state.
    uint16_t Status() const;
    uint16_t EventCounter() const;
    void AddEvent(int module, int channel, uint8_t code, int typeCode = -1, uint8_t transferFlag = 0);
    void AddEvent(const UnitEvent& event);
    void AddRawEvent(const std::array<uint16_t, 6>& words);
    std::vector<UnitEvent> Events() const;
    void SetLamp(int module, int channel, uint8_t code);
    uint8_t Lamp(int module, int channel) const;
    void SetHorn(int module, bool on);
    bool Horn(int module) const;
    void SetDetectedType(int module, int type);
    void SetBusyPolls(int polls);
    void SetPolling(bool on);
    bool Polling() const;
    UnitDateTime Clock() const;
    bool SetClock(const UnitDateTime& time);
    void FreezeClock(bool frozen);
    void LoseClock();  // the clock reads as zeros (no date) until a time is set
    UnitCounters Counters() const;

    // Line speed and pacing.
    void SetBaud(int baud);
    int Baud() const;
    void SetPace(bool pace, std::chrono::microseconds turnaround = std::chrono::microseconds{0});

    // Anything else, under the simulator's lock.
    void WithUnit(const std::function<void(VigilUnit&)>& action);

    // Called under the simulator's lock with every request once the unit has handled it (its reply is
    // already made), with the unit: a test makes something happen between two given requests. The hook
    // acts on the unit it is given and must not call the simulator's own accessors (they take the
    // same lock). An empty function removes the hook.
    using RequestHook = std::function<void(const SimRequest&, VigilUnit&)>;
    void SetRequestHook(RequestHook hook);

private:
    void Start(SimLine line);
    void Serve();
    // Puts the line (when serving) at the unit's new speed after a configuration write; a speed the
    // line cannot run at leaves the unit at its old speed.
    void SwitchLineSpeed(SimLine* line, int newBaud, int oldBaud);
    void Observe(const SimRequest& request);
    std::chrono::microseconds FrameGap() const;

    Options options_;
    mutable std::mutex mutex_;
    VigilUnit unit_;
    ModbusSlave slave_;
    ScenarioPlayer player_;
    std::optional<Scenario> startScenario_;
    std::unique_ptr<SimLine> line_;
    int wakeFd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    RequestHook requestHook_;
};
