#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BlockStore.h"
#include "EventBuffer.h"
#include "ModuleBus.h"
#include "UnitClock.h"

// A command as the PC writes it to the command block: registers 3, 4, 5 carry the bytes Code,
// Param1 .. Param5 paired low byte first.
struct UnitCommand {
    uint8_t code = 0;
    uint8_t param1 = 0;
    uint8_t param2 = 0;
    uint8_t param3 = 0;
    uint8_t param4 = 0;
    uint8_t param5 = 0;

    static UnitCommand FromWords(const std::vector<uint16_t>& words);
    std::vector<uint16_t> Words() const;
    bool operator==(const UnitCommand&) const = default;
};

struct UnitVersion {
    uint16_t major = 3;
    uint16_t minor = 12;
    uint16_t day = 15;
    uint16_t month = 6;
    uint16_t year = 2007;
};

// What the unit counts for its maintenance page; command 51 sets them back to 0.
struct UnitCounters {
    uint32_t requests = 0;    // frames addressed to the unit with a good CRC
    uint32_t crcErrors = 0;   // frames dropped for their CRC
    uint32_t exceptions = 0;  // exception replies sent
    uint32_t commands = 0;    // commands carried out
};

// Modbus exception codes the unit answers with.
enum class UnitException : uint8_t { None = 0, IllegalFunction = 1, IllegalAddress = 2, IllegalValue = 3 };

// The central unit's registers and behaviour, without any line: the status word and event counter,
// the command block and its reply, the event buffer (also the unit's history), the clock, the version,
// the configuration memory, the module status blocks. Blocks are keyed by (start, count); a block the
// unit does not know reads as zeros and a write to it is stored under its key. Not thread-safe: the
// simulator serialises every call.
class VigilUnit {
public:
    struct Settings {
        int busyPolls = 2;    // status polls that show "command in progress" after each command
        bool polling = true;  // module bus polling at start
        UnitVersion version;
        size_t eventCapacity = 200;  // events kept in the buffer (at most 255)
        std::chrono::milliseconds lampTest{3000};
        bool demoConfiguration = true;  // start with events sent to the PC and modules 1 (KT410), 2 (KT610)
        size_t commandLogLimit = 10000;
    };
    using SteadyClock = std::chrono::steady_clock;

    explicit VigilUnit(Settings settings, UnitClock::Source clock = {});

    // A master's read. Reading the status block uses up one busy poll.
    std::vector<uint16_t> Read(uint16_t address, uint16_t count,
                               SteadyClock::time_point now = SteadyClock::now());
    // A master's write. Returns the exception to answer with (None when the write was taken).
    UnitException Write(uint16_t address, const std::vector<uint16_t>& values,
                        SteadyClock::time_point now = SteadyClock::now());
    // What a read would return, without its side effects.
    std::vector<uint16_t> Peek(uint16_t address, uint16_t count,
                               SteadyClock::time_point now = SteadyClock::now()) const;
    uint16_t StatusWord() const;

    void Execute(const UnitCommand& command, SteadyClock::time_point now = SteadyClock::now());

    // An event happens now: stored in the buffer (unit clock time, configured module type when
    // typeCode is negative, the transfer flag given); a channel event also drives the channel's lamp
    // and the module's horn.
    void AddEvent(int module, int channel, uint8_t code, int typeCode = -1, uint8_t transferFlag = 0);
    void AddEvent(const UnitEvent& event);
    // An event stored exactly as six buffer words (any date, valid or not, any flag).
    void AddRawEvent(const std::array<uint16_t, 6>& words);

    // Where a line goes for every event stored and every marking by command 34 (the program's trace).
    void SetEventLog(std::function<void(const std::string&)> log) { eventLog_ = std::move(log); }

    void SetBusyPolls(int polls) { busyRemaining_ = polls; }
    void SetPolling(bool on) { polling_ = on; }
    bool Polling() const { return polling_; }
    int BusyRemaining() const { return busyRemaining_; }
    // True once after a command 53 (end of a configuration write).
    bool TakeConfigurationEnd();

    void LoadConfigFile(const std::string& path);
    void LoadConfigImage(const std::vector<uint8_t>& image);

    EventBuffer& Events() { return events_; }
    const EventBuffer& Events() const { return events_; }
    ModuleBus& Bus() { return bus_; }
    const ModuleBus& Bus() const { return bus_; }
    BlockStore& Memory() { return memory_; }
    const BlockStore& Memory() const { return memory_; }
    UnitClock& Clock() { return clock_; }
    const UnitClock& Clock() const { return clock_; }
    UnitCounters& Counters() { return counters_; }
    const UnitCounters& Counters() const { return counters_; }
    const std::deque<UnitCommand>& CommandLog() const { return commandLog_; }
    void ClearCommandLog() { commandLog_.clear(); }
    bool Configuring() const { return configuring_; }

private:
    using Handler = void (VigilUnit::*)(const UnitCommand&, SteadyClock::time_point);
    void LampTest(const UnitCommand& c, SteadyClock::time_point now);
    void AcknowledgeOrReset(const UnitCommand& c, SteadyClock::time_point now);
    void Horn(const UnitCommand& c, SteadyClock::time_point now);
    void HornState(const UnitCommand& c, SteadyClock::time_point now);
    void Force(const UnitCommand& c, SteadyClock::time_point now);
    void EraseHistory(const UnitCommand& c, SteadyClock::time_point now);
    void EventsReceived(const UnitCommand& c, SteadyClock::time_point now);
    void PollingOff(const UnitCommand& c, SteadyClock::time_point now);
    void PollingOn(const UnitCommand& c, SteadyClock::time_point now);
    void FetchModuleSettings(const UnitCommand& c, SteadyClock::time_point now);
    void ApplyModuleSettings(const UnitCommand& c, SteadyClock::time_point now);
    void ConfigurationStart(const UnitCommand& c, SteadyClock::time_point now);
    void ResetCounters(const UnitCommand& c, SteadyClock::time_point now);
    void DetectModule(const UnitCommand& c, SteadyClock::time_point now);
    void ConfigurationEnd(const UnitCommand& c, SteadyClock::time_point now);
    void PrintHistory(const UnitCommand& c, SteadyClock::time_point now);
    static Handler HandlerOf(uint8_t code);

    bool IsReadOnly(uint16_t address, uint16_t count) const;
    std::optional<std::vector<uint16_t>> LiveBlock(uint16_t address, uint16_t count,
                                                   SteadyClock::time_point now) const;
    void SetReply(uint16_t value) { memory_.Write(kReply, {value}); }

    static constexpr uint16_t kStatus = 1;
    static constexpr uint16_t kCommand = 3;
    static constexpr uint16_t kReply = 4;
    static constexpr uint16_t kModuleSettingsWords = 5;
    static constexpr uint16_t kEventBuffer = 256;
    static constexpr uint16_t kClock = 4106;
    static constexpr uint16_t kVersion = 4107;
    static constexpr uint16_t kModuleStatus = 4608;
    static constexpr uint16_t kModuleStatusWords = 27;

    Settings settings_;
    UnitClock clock_;
    BlockStore memory_;
    EventBuffer events_;
    ModuleBus bus_;
    UnitCounters counters_;
    std::deque<UnitCommand> commandLog_;
    int busyRemaining_ = 0;
    bool polling_ = true;
    bool configuring_ = false;
    bool configurationEnded_ = false;
    std::function<void(const std::string&)> eventLog_;
};
