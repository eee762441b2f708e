/*
 * Simulates the central unit's register map as answered to a bus master, backed by a block store
 * of configuration memory. Reads go through Peek, which serves status, event buffer, clock,
 * version and module status from live state and everything else from the store; Read adds the one
 * side effect of using up a busy poll. Writes are refused for read-only blocks, sent to the clock
 * for the six-word clock block, and otherwise stored, with an exact three-word write at the
 * command block also run through Execute. Execute looks up a member handler by command code, and
 * the handlers drive the module bus, the event buffer and the reply register.
 */
#include "VigilUnit.h"

#include "ConfigFileLoader.h"
#include "ConfigMemory.h"

namespace {

// Event codes stored for each channel that command 1 acknowledges (kAcknowledgedEvent) or whose
// fault it resets (kNormalEvent).
constexpr uint8_t kAcknowledgedEvent = 0xF1;
constexpr uint8_t kNormalEvent = 0xF0;

}  // namespace

// Each word holds two bytes, low byte first; a word missing from a short vector reads as 0.
// Example: {0x0201, 0x0403, 0x0605} gives code 1 and param1..param5 = 2, 3, 4, 5, 6.
UnitCommand UnitCommand::FromWords(const std::vector<uint16_t>& words) {
    auto word = [&](size_t i) -> uint16_t { return i < words.size() ? words[i] : 0; };
    return {static_cast<uint8_t>(word(0) & 0xFF), static_cast<uint8_t>(word(0) >> 8),
            static_cast<uint8_t>(word(1) & 0xFF), static_cast<uint8_t>(word(1) >> 8),
            static_cast<uint8_t>(word(2) & 0xFF), static_cast<uint8_t>(word(2) >> 8)};
}

// Inverse of FromWords, so FromWords(c.Words()) == c for any command.
std::vector<uint16_t> UnitCommand::Words() const {
    return {static_cast<uint16_t>(param1 << 8 | code), static_cast<uint16_t>(param3 << 8 | param2),
            static_cast<uint16_t>(param5 << 8 | param4)};
}

VigilUnit::VigilUnit(Settings settings, UnitClock::Source clock)
    : settings_(settings),
      clock_(std::move(clock)),
      events_(settings.eventCapacity),
      polling_(settings.polling) {
    // Factory defaults go in first so the demo writes below override only their own blocks.
    ConfigMemory::WriteFactoryDefaults(memory_);
    if (settings_.demoConfiguration) {
        // Value 1 is written to the kAlerion block; the module types block sets module 1 to type 1
        // and module 2 to type 2, and every later module to 0.
        memory_.Write(ConfigMemory::kAlerion, {1});
        std::vector<uint16_t> types(ConfigMemory::kModuleTypeWords, 0);
        types[0] = 1;
        types[1] = 2;
        memory_.Write(ConfigMemory::kModuleTypes, types);
        for (uint16_t m = 0; m < 2; ++m)
            memory_.Write(ConfigMemory::kChannelBytes + m,
                          std::vector<uint16_t>(ConfigMemory::kChannelByteWords, 0));
        // Must follow the writes above so the maps derived from module types and channel bytes
        // match them.
        ConfigMemory::RebuildMaps(memory_);
    }
}

uint16_t VigilUnit::StatusWord() const {
    // Low byte is the stored event count, clamped to 255; bit 13 shows a command still busy and
    // bit 14 shows polling on. Example: 7 events, busy, polling gives 0x6007.
    uint16_t word = static_cast<uint16_t>(std::min<size_t>(events_.Count(), 255));
    if (busyRemaining_ > 0)
        word |= 0x2000;
    if (polling_)
        word |= 0x4000;
    return word;
}

std::optional<std::vector<uint16_t>> VigilUnit::LiveBlock(uint16_t address, uint16_t count,
                                                          SteadyClock::time_point now) const {
    // Live blocks match only exact (address, count) keys, except the event buffer, which answers
    // any count at any address inside its range.
    if (address == kStatus && count == 2)
        return std::vector<uint16_t>{StatusWord(), events_.Counter()};
    if (address >= kEventBuffer && address < kEventBuffer + EventBuffer::kMaxCapacity)
        return events_.Words(address - kEventBuffer, count);
    if (address == kClock && count == 6)
        return clock_.Words();
    if (address == kVersion && count == 5) {
        const UnitVersion& v = settings_.version;
        return std::vector<uint16_t>{v.major, v.minor, v.day, v.month, v.year};
    }
    if (address >= kModuleStatus && address < kModuleStatus + ModuleBus::kModules &&
        count == kModuleStatusWords) {
        // Module numbers start at 1, so register 4608 is module 1 and 4609 is module 2.
        const int module = address - kModuleStatus + 1;
        const int detected = bus_.DetectedType(module, ConfigMemory::ConfiguredType(memory_, module));
        return bus_.StatusBlock(module, detected, now);
    }
    return std::nullopt;
}

std::vector<uint16_t> VigilUnit::Peek(uint16_t address, uint16_t count, SteadyClock::time_point now) const {
    // Anything that is not a live block falls back to the store, which the class comment says
    // reads as zeros when unknown.
    if (auto live = LiveBlock(address, count, now))
        return *live;
    return memory_.Read(address, count);
}

std::vector<uint16_t> VigilUnit::Read(uint16_t address, uint16_t count, SteadyClock::time_point now) {
    std::vector<uint16_t> words = Peek(address, count, now);
    // Only the exact status read counts down. With busyPolls 2 after a command, the first two
    // status reads show bit 13 (2 to 1, 1 to 0) and the third shows it clear; Peek never counts
    // down.
    if (address == kStatus && count == 2 && busyRemaining_ > 0)
        --busyRemaining_;
    return words;
}

bool VigilUnit::IsReadOnly(uint16_t address, uint16_t count) const {
    // The clock block is left out on purpose of this test because Write handles it separately; the
    // event buffer range is read-only for every count.
    return (address == kStatus && count == 2) || (address == kVersion && count == 5) ||
           (address >= kEventBuffer && address < kEventBuffer + EventBuffer::kMaxCapacity) ||
           (address >= kModuleStatus && address < kModuleStatus + ModuleBus::kModules &&
            count == kModuleStatusWords) ||
           ConfigMemory::IsMapObject(address, count);
}

UnitException VigilUnit::Write(uint16_t address, const std::vector<uint16_t>& values,
                               SteadyClock::time_point now) {
    const auto count = static_cast<uint16_t>(values.size());
    if (IsReadOnly(address, count))
        return UnitException::IllegalAddress;
    if (address == kClock && count == 6) {
        // A clock write is never stored in memory: the unit clock keeps the time, and a rejected
        // date answers IllegalValue.
        return clock_.Set(UnitClock::FromWords(values)) ? UnitException::None : UnitException::IllegalValue;
    }
    // Stored before Execute, so the command block reads back the last command written; a write at
    // register 3 with any other count is only stored.
    memory_.Write(address, values);
    if (address == kCommand && count == 3)
        Execute(UnitCommand::FromWords(values), now);
    return UnitException::None;
}

// Codes without a handler give nullptr, which Execute skips after still logging and counting the
// command.
VigilUnit::Handler VigilUnit::HandlerOf(uint8_t code) {
    switch (code) {
        case 0:
            return &VigilUnit::LampTest;
        case 1:
            return &VigilUnit::AcknowledgeOrReset;
        case 2:
            return &VigilUnit::Horn;
        case 3:
            return &VigilUnit::HornState;
        case 6:
            return &VigilUnit::Force;
        case 33:
            return &VigilUnit::EraseHistory;
        case 34:
            return &VigilUnit::EventsReceived;
        case 35:
            return &VigilUnit::PollingOff;
        case 36:
            return &VigilUnit::PollingOn;
        case 38:
            return &VigilUnit::FetchModuleSettings;
        case 39:
            return &VigilUnit::ApplyModuleSettings;
        case 40:
            return &VigilUnit::ConfigurationStart;
        case 51:
            return &VigilUnit::ResetCounters;
        case 52:
            return &VigilUnit::DetectModule;
        case 53:
            return &VigilUnit::ConfigurationEnd;
        case 54:
            return &VigilUnit::PrintHistory;
        default:
            return nullptr;
    }
}

void VigilUnit::Execute(const UnitCommand& command, SteadyClock::time_point now) {
    // Drops the oldest entry when the log has reached its limit, so it keeps the most recent
    // commands.
    if (commandLog_.size() >= settings_.commandLogLimit)
        commandLog_.pop_front();
    commandLog_.push_back(command);
    ++counters_.commands;
    // Every command, known or not, restarts the busy countdown seen through StatusWord and Read.
    busyRemaining_ = settings_.busyPolls;
    if (Handler handler = HandlerOf(command.code))
        (this->*handler)(command, now);
}

void VigilUnit::AddEvent(const UnitEvent& event) {
    // Add reports whether the full buffer pushed out its oldest event, which the log line below
    // then mentions.
    const bool dropped = events_.Add(event);
    bus_.ApplyChannelEvent(event.module, event.channel, event.code);
    if (eventLog_)
        eventLog_("event stored: " + event.Describe() + " (" + std::to_string(events_.Count()) +
                  " stored, counter " + std::to_string(events_.Counter()) +
                  (dropped ? ", the oldest event left the full buffer)" : ")"));
}

void VigilUnit::AddRawEvent(const std::array<uint16_t, 6>& words) {
    AddEvent(UnitEvent::FromWords(words));
}

void VigilUnit::AddEvent(int module, int channel, uint8_t code, int typeCode, uint8_t transferFlag) {
    UnitEvent event;
    event.module = static_cast<uint8_t>(module);
    event.channel = static_cast<uint8_t>(channel);
    event.code = code;
    // A negative typeCode takes the type configured for the module in memory; zero or more is
    // stored as given.
    event.typeCode =
        static_cast<uint8_t>(typeCode >= 0 ? typeCode : ConfigMemory::ConfiguredType(memory_, module));
    event.time = clock_.Now();
    event.transferFlag = transferFlag;
    AddEvent(event);
}

bool VigilUnit::TakeConfigurationEnd() {
    // Returns the flag set by command 53 and clears it, so each configuration end is reported
    // once.
    return std::exchange(configurationEnded_, false);
}

void VigilUnit::LoadConfigFile(const std::string& path) {
    ConfigFileLoader::LoadFile(path, memory_);
}

void VigilUnit::LoadConfigImage(const std::vector<uint8_t>& image) {
    ConfigFileLoader::LoadImage(image, memory_);
}

void VigilUnit::LampTest(const UnitCommand& c, SteadyClock::time_point now) {
    bus_.StartLampTest(c.param1, now + settings_.lampTest);
}

void VigilUnit::AcknowledgeOrReset(const UnitCommand& c, SteadyClock::time_point) {
    // Param3 picks the action and param1 is handed to the bus as the module selector; any param3
    // above 3 does nothing.
    switch (c.param3) {
        case 0:
            bus_.Reset(c.param1);
            break;
        case 1:
            bus_.SetHorn(c.param1, false);
            break;
        case 2:
            // Each (module, channel) pair the bus reports as acknowledged is stored as a new
            // event, which also drives that channel's lamp.
            for (const auto& [module, channel] : bus_.AcknowledgeAlarms(c.param1))
                AddEvent(module, channel, kAcknowledgedEvent);
            break;
        case 3:
            for (const auto& [module, channel] : bus_.ResetFaults(c.param1))
                AddEvent(module, channel, kNormalEvent);
            break;
        default:
            break;
    }
}

void VigilUnit::Horn(const UnitCommand& c, SteadyClock::time_point) {
    bus_.SetHorn(c.param1, c.param3 != 0);
}

void VigilUnit::HornState(const UnitCommand& c, SteadyClock::time_point) {
    // The reply register reads 1 while the horn sounds and 0 otherwise.
    SetReply(bus_.Horn(c.param1) ? 1 : 0);
}

void VigilUnit::Force(const UnitCommand& c, SteadyClock::time_point) {
    bus_.SetLamp(c.param1, c.param2, c.param3);
}

void VigilUnit::EraseHistory(const UnitCommand&, SteadyClock::time_point) {
    events_.Erase();
}

void VigilUnit::EventsReceived(const UnitCommand& c, SteadyClock::time_point) {
    // MarkReceived returns how many of the first param1 events were not marked before.
    const size_t marked = events_.MarkReceived(c.param1);
    if (eventLog_)
        eventLog_("events received (34): the first " + std::to_string(c.param1) + " of " +
                  std::to_string(events_.Count()) + " marked, " + std::to_string(marked) +
                  " of them new (counter " + std::to_string(events_.Counter()) + ")");
}

void VigilUnit::PollingOff(const UnitCommand&, SteadyClock::time_point) {
    polling_ = false;
}

void VigilUnit::PollingOn(const UnitCommand&, SteadyClock::time_point) {
    polling_ = true;
}

// A module that does not answer gives nothing: registers 4..8 keep what they held.
void VigilUnit::FetchModuleSettings(const UnitCommand& c, SteadyClock::time_point) {
    if (bus_.DetectedType(c.param1, ConfigMemory::ConfiguredType(memory_, c.param1)) == 0)
        return;
    // The settings go to the reply block, where a master reads them and can edit them before
    // command 39.
    memory_.Write(kReply, bus_.Settings(c.param1).Words());
}

void VigilUnit::ApplyModuleSettings(const UnitCommand& c, SteadyClock::time_point) {
    // Reads the five-word block at register 4, the one command 38 fills and a master writes before
    // sending this command.
    const ModuleSettings settings = ModuleSettings::FromWords(memory_.Read(kReply, kModuleSettingsWords));
    bus_.ApplySettings(c.param1, ConfigMemory::ConfiguredType(memory_, c.param1), settings);
}

void VigilUnit::ConfigurationStart(const UnitCommand&, SteadyClock::time_point) {
    configuring_ = true;
    // The item blocks are cleared so the configuration written next starts from empty memory.
    ConfigMemory::EraseItems(memory_);
}

void VigilUnit::ResetCounters(const UnitCommand&, SteadyClock::time_point) {
    // All four counters go back to 0 at once, including the count of commands that just counted
    // this one.
    counters_ = UnitCounters{};
}

void VigilUnit::DetectModule(const UnitCommand& c, SteadyClock::time_point) {
    SetReply(
        static_cast<uint16_t>(bus_.DetectedType(c.param1, ConfigMemory::ConfiguredType(memory_, c.param1))));
}

void VigilUnit::ConfigurationEnd(const UnitCommand&, SteadyClock::time_point) {
    configuring_ = false;
    configurationEnded_ = true;
    // Rebuilding the maps here makes the newly written items take effect, and the flag lets the
    // program notice the end through TakeConfigurationEnd.
    ConfigMemory::RebuildMaps(memory_);
}

void VigilUnit::PrintHistory(const UnitCommand&, SteadyClock::time_point) {
    // The unit prints its history on its own printer; nothing changes on the line.
}
