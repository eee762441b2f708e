/*
 * Implements the module panel's exchanges with the unit and the state that takes their results.
 * ReadConfiguredTypes and Poll run inside Trapped, which falls back to eCommErrTimeOut. Their
 * results come back through SetConfiguredTypes, ApplyDetection and Apply, and the last two drop
 * anything made for an earlier selection or another module. Select bumps selection_ and clears the
 * detection, lamps, horn and pending forcing, which is what makes late results stale. The static
 * tables are pure and map the status block, types, lamps and forcing items to what the panel lays
 * out.
 */
#include "ModuleStatus.h"

#include "CodePage.h"
#include "ErrorHandling.h"
#include "Naming.h"
#include "TavoComCtrl.h"
#include "VigilMemClass.h"

namespace {

constexpr uint8_t kCommandLampTest = 0;
constexpr uint8_t kCommandAcknowledge = 1;
constexpr uint8_t kCommandHorn = 2;
constexpr uint8_t kCommandHornState = 3;
constexpr uint8_t kCommandForcing = 6;
constexpr int kStatusLampWord = 2;  // words 2..13 hold the lamp codes, two channels a word

// The name passed to Trapped for its report, e.g. "ModuleStatus.Poll".
QString where(const char* name) {
    return QString("ModuleStatus.") + name;
}

// Reads the reply register after a command (the horn state).
int32_t readReply(TavoComCtrl& link, int16_t unit, int32_t& value) {
    std::vector<int32_t> reply;
    // One word from the reply register; value changes only when the read succeeded.
    const int32_t result = link.ReadWords(unit, VigilRegisters::Reply, 1, reply);
    if (result == eCommErrNone)
        value = reply[0];
    return result;
}

void readHorn(TavoComCtrl& link, int16_t unit, ModuleStatus::Reading& r) {
    // The request waits for the unit before the reply is read. hornResult then takes the reply
    // read's result, so it holds the last step that ran.
    r.hornResult = SendCommand(link, unit, ModuleStatus::HornStateRequest(r.request.module), true);
    if (*r.hornResult != eCommErrNone)
        return;
    int32_t value = 0;
    r.hornResult = readReply(link, unit, value);
    if (*r.hornResult == eCommErrNone)
        r.horn = value != 0;
}

}  // namespace

ModuleStatus::ConfiguredTypes ModuleStatus::ReadConfiguredTypes(TavoComCtrl& link, int16_t unit) {
    ConfiguredTypes read;
    read.result = Trapped(where("ReadConfiguredTypes"), int32_t{eCommErrTimeOut}, [&]() -> int32_t {
        std::vector<int32_t> values;
        const int32_t result = link.ReadWords(unit, ModuleRegisters::ConfiguredTypes,
                                              ModuleRegisters::ConfiguredTypeCount, values);
        // Copies as many values as arrived, up to 64; the rest stay 0. complete needs result 0 and
        // at least 64 values.
        for (size_t m = 0; m < values.size() && m < read.types.size(); ++m)
            read.types[m] = static_cast<int16_t>(values[m]);
        read.complete = result == eCommErrNone && values.size() >= read.types.size();
        return result;
    });
    return read;
}

ModuleStatus::Detection ModuleStatus::Detect(TavoComCtrl& link, int16_t unit, int module,
                                             uint64_t selection) {
    Detection d;
    d.module = module;
    d.selection = selection;
    // DetecterPanneau reports its result through the pointer; an empty type becomes 0.
    d.type = DetecterPanneau(link, unit, module, &d.result).value_or(0);
    return d;
}

ModuleStatus::Reading ModuleStatus::Poll(TavoComCtrl& link, int16_t unit, const PollRequest& request) {
    Reading r;
    r.request = request;
    r.statusResult = Trapped(where("Poll"), int32_t{eCommErrTimeOut}, [&]() -> int32_t {
        // The forcing, the status block and the horn request with its reply belong together: nobody
        // else may use the reply register in between.
        TavoComCtrl::Claim claim(link);
        if (request.forcing)
            r.forcingResult = SendCommand(link, unit, ForcingCommand(*request.forcing), true);
        std::vector<int32_t> block;
        // The block starts at 4608 plus module - 1: module 3 reads 27 words from 4610.
        const int32_t status = link.ReadWords(unit, ModuleRegisters::StatusBlock + request.module - 1,
                                              ModuleRegisters::StatusBlockWords, block);
        if (status != eCommErrNone)
            return status;
        for (int c = 1; c <= kChannels; ++c) r.lampCodes[c - 1] = LampCodeOfChannel(block, c);
        // The horn is asked only after the status block was read.
        readHorn(link, unit, r);
        return eCommErrNone;
    });
    return r;
}

int32_t ModuleStatus::SendButtonCommand(TavoComCtrl& link, int16_t unit, int button, int module) {
    const std::optional<VigilCommand> command = ButtonCommand(button, module);
    // A button outside 1 to 6 sends nothing and reports eCommErrNone.
    if (!command)
        return eCommErrNone;
    return SendCommand(link, unit, *command, ButtonWaits(button));
}

VigilCommand ModuleStatus::ForcingCommand(const Forcing& forcing) {
    VigilCommand c;
    c.Code = kCommandForcing;
    // Each field is cut to one byte of the record.
    c.Param1 = static_cast<uint8_t>(forcing.module);
    c.Param2 = static_cast<uint8_t>(forcing.channel);
    c.Param3 = static_cast<uint8_t>(forcing.mode);
    c.Param4 = static_cast<uint8_t>(forcing.type);
    return c;
}

VigilCommand ModuleStatus::HornStateRequest(int module) {
    VigilCommand c;
    c.Code = kCommandHornState;
    c.Param1 = static_cast<uint8_t>(module);
    return c;
}

std::optional<VigilCommand> ModuleStatus::ButtonCommand(int button, int module) {
    VigilCommand c;
    c.Param1 = static_cast<uint8_t>(module);
    switch (button) {
        case 1:  // lamp test
            c.Code = kCommandLampTest;
            return c;
        case 2:  // blink acknowledgement
        case 3:  // horn acknowledgement
        case 6:  // fault reset
            c.Code = kCommandAcknowledge;
            // Param3 picks the acknowledgement: horn 1, blink 2, fault reset 3.
            c.Param3 = button == 3 ? 1 : button == 2 ? 2 : 3;
            return c;
        case 4:  // horn on
        case 5:  // horn off
            c.Code = kCommandHorn;
            // Param3 1 turns the horn on, 0 turns it off.
            c.Param3 = button == 4 ? 1 : 0;
            return c;
        default:
            return std::nullopt;
    }
}

bool ModuleStatus::ButtonWaits(int button) {
    return button == 4 || button == 5;
}

int ModuleStatus::LampCodeOfChannel(const std::vector<int32_t>& block, int channel) {
    const int c = channel - 1;
    // Two channels share a word: channel 3 gives c 2, word 3, low byte; channel 4 gives c 3, word
    // 3, high byte; channel 24 reads word 13.
    const size_t word = static_cast<size_t>(kStatusLampWord + c / 2);
    // Out-of-range channels and short blocks give -1, which LampCodeName shows as "unknown".
    if (c < 0 || c >= kChannels || word >= block.size())
        return -1;
    const auto value = static_cast<uint16_t>(block[word]);
    return c % 2 == 0 ? (value & 0xFF) : (value >> 8);
}

int ModuleStatus::LayoutType(int detectedType, int configuredType) {
    if (detectedType != kIoCard)
        return detectedType;
    // An IO card configured outside 3 to 7 lays out as 0, so PollsModule is false and no poll is
    // made.
    return configuredType >= 3 && configuredType <= 7 ? configuredType : 0;
}

int ModuleStatus::ChannelCount(int type) {
    return ModuleSlotNum(static_cast<int16_t>(type), 0);
}

int ModuleStatus::ChannelOfLamp(int type, int lamp) {
    const int count = ChannelCount(type);
    if (count == 0 || lamp < 0 || lamp >= kLamps)
        return 0;
    // A full 24-channel type maps lamp n to channel n + 1.
    if (count == kChannels)
        return lamp + 1;
    // Any other non-zero count shows channels on even lamps only: lamp 4 shows channel 3, lamp 5
    // is hidden.
    return lamp % 2 == 0 ? lamp / 2 + 1 : 0;
}

std::vector<int> ModuleStatus::ForcingItems(int type, int channel) {
    switch (type) {
        case 1:
            return {4, 5, 6, 7, 8};
        case 2:
            return {1, 2, 3};
        case 3:
            // Type 3 offers items only for channels 7 and above.
            return channel > 6 ? std::vector<int>{4, 5} : std::vector<int>{};
        case 5:
        case 7:
            return {4, 5};
        default:
            return {};
    }
}

int ModuleStatus::ForcingModeOfItem(int item) {
    // Item n maps to the mode at index n - 1: item 5 forces mode 1, and items 1 and 4 both force
    // mode 0. Out-of-range items give 0.
    static constexpr int modes[kForcingItems] = {0, 2, 3, 0, 1, 3, 4, 2};
    return item >= 1 && item <= kForcingItems ? modes[item - 1] : 0;
}

bool ModuleStatus::ButtonsEnabled(int listIndex, int type) {
    // List index 0 is "all modules", where the buttons always work.
    return listIndex == 0 || type == 1 || type == 2;
}

QString ModuleStatus::DetectionName(const Detection& detection) {
    // A failed detection is named as type -1, not by whatever type it carries.
    if (detection.result != eCommErrNone)
        return ModuleTypeName(-1);
    return ModuleTypeName(static_cast<int16_t>(detection.type));
}

QString ModuleStatus::LampCodeName(std::optional<int> code) {
    if (!code)
        return "unknown";
    switch (*code) {
        case LampOff:
            return "off";
        case LampOn:
            return "on";
        case LampFlash:
            return "flash";
        case LampFastBlink:
            return "fast-blink";
        case LampSlowBlink:
            return "slow-blink";
        default:
            return "unknown";
    }
}

QString ModuleStatus::ChannelCaption(const VigilMemClass& conf, int module, int channel) {
    // Scribe records are indexed from 0, hence module - 1 and channel - 1; a special text of 0
    // means no caption.
    const int special = conf.ScribSpeText(module - 1, channel - 1);
    if (special == 0)
        return {};
    const QString standard =
        Cp1252ToUnicode(conf.TexteStandard(conf.ScribStdText(module - 1, channel - 1) - 1));
    const QString text = Cp1252ToUnicode(conf.ScribTexte(special));
    // Without library text the caption is the special text alone.
    return standard.isEmpty() ? text : standard + " - " + text;
}

void ModuleStatus::SetConfiguredTypes(const ConfiguredTypes& types) {
    configured_ = types.types;
}

int16_t ModuleStatus::ConfiguredType(int module) const {
    // Modules outside 1 to 64 read as type 0.
    return module >= 1 && module <= kModules ? configured_[module - 1] : int16_t{0};
}

void ModuleStatus::Select(int listIndex) {
    // Out-of-range indexes fall back to 0. selection_ grows even when the same index is picked
    // again, so results still in flight for it are dropped.
    listIndex_ = listIndex >= 0 && listIndex <= kModules ? listIndex : 0;
    ++selection_;
    detection_.reset();
    pending_.reset();
    ForgetLamps();
    horn_.reset();
}

std::optional<int> ModuleStatus::ModuleToDetect() const {
    if (listIndex_ == 0)
        return std::nullopt;
    return listIndex_;
}

bool ModuleStatus::ApplyDetection(const Detection& detection) {
    // Both the selection and the module must match, or the detection is ignored.
    if (detection.selection != selection_ || detection.module != listIndex_)
        return false;
    detection_ = detection;
    return true;
}

int ModuleStatus::DetectedType() const {
    // A failed detection counts as no detected type.
    return detection_ && detection_->result == eCommErrNone ? detection_->type : 0;
}

int ModuleStatus::Type() const {
    if (listIndex_ == 0)
        return 0;
    return LayoutType(DetectedType(), ConfiguredType(listIndex_));
}

QString ModuleStatus::DetectedName() const {
    if (listIndex_ == 0 || !detection_)
        return ModuleTypeName(0);
    return DetectionName(*detection_);
}

QString ModuleStatus::ConfiguredName() const {
    return ModuleTypeName(ConfiguredType(listIndex_));
}

void ModuleStatus::ChooseForcing(int channel, int item) {
    if (!PollsModule() || channel < 1 || channel > kChannels || item < 1 || item > kForcingItems)
        return;
    // The type byte is the laid-out type: an IO card is forced as the type it stands for.
    pending_ = Forcing{listIndex_, channel, ForcingModeOfItem(item), Type()};
}

std::optional<ModuleStatus::PollRequest> ModuleStatus::NextPoll() const {
    if (!PollsModule())
        return std::nullopt;
    // The request copies the pending forcing, so Apply can tell it apart from one chosen later.
    return PollRequest{listIndex_, selection_, pending_};
}

ModuleStatus::PollOutcome ModuleStatus::Apply(const Reading& reading) {
    if (reading.request.selection != selection_ || reading.request.module != listIndex_)
        return PollOutcome::Stale;
    // A forcing that went out is done; one chosen meanwhile (another channel) stays pending.
    if (reading.forcingResult == eCommErrNone && pending_ == reading.request.forcing)
        pending_.reset();
    // A wrong-length reply keeps the lamps from the last good reading.
    if (reading.statusResult == eCommErrAnormalReply)
        return PollOutcome::WrongLength;
    if (reading.statusResult != eCommErrNone) {
        ForgetLamps();
        return PollOutcome::NoAnswer;
    }
    for (int c = 0; c < kChannels; ++c) lamps_[c] = reading.lampCodes[c];
    // A failed horn read keeps the last horn state known.
    if (reading.horn)
        horn_ = reading.horn;
    return PollOutcome::Shown;
}

std::optional<int> ModuleStatus::LampCode(int channel) const {
    if (channel < 1 || channel > kChannels)
        return std::nullopt;
    return lamps_[channel - 1];
}

void ModuleStatus::ForgetLamps() {
    // Cleared lamps read as empty, which LampCodeName shows as "unknown".
    lamps_.fill(std::nullopt);
}
