/*
 * Carries out the module-settings exchanges with the unit: detection through DetecterPanneau,
 * fetching with command 38 and a five-word read, and storing with a five-word write followed by
 * command 39. Fetch and Store hold a TavoComCtrl::Claim for their sequence, and Read holds one
 * across its detection and fetch. The speed table translates between bauds and the code a module
 * stores.
 */
#include "ModuleCommSettings.h"

#include <vector>

#include "CommFunctions.h"
#include "TavoComCtrl.h"

namespace {

// Param3 of command 39: the module takes every setting written to registers 4..8.
constexpr uint8_t kTakeAllSettings = 3;

// Param1 and Param4 are narrowed to a byte, so a module 1..64 and a type 1 or 2 fit unchanged.
VigilCommand moduleCommand(uint8_t code, int module, int32_t type) {
    VigilCommand command;
    command.Code = code;
    command.Param1 = static_cast<uint8_t>(module);
    command.Param4 = static_cast<uint8_t>(type);
    return command;
}

}  // namespace

const std::array<ModuleCommSettings::Speed, 5>& ModuleCommSettings::Speeds() {
    static const std::array<Speed, 5> speeds = {
        {{1200, 240}, {2400, 248}, {4800, 252}, {9600, 254}, {19200, 255}}};
    return speeds;
}

std::optional<int32_t> ModuleCommSettings::SpeedCodeOf(int32_t bauds) {
    // A linear search over the five pairs: 9600 gives 254, while 9601 gives nothing.
    for (const Speed& speed : Speeds())
        if (speed.bauds == bauds)
            return speed.code;
    return std::nullopt;
}

std::optional<int32_t> ModuleCommSettings::BaudsOf(int32_t code) {
    for (const Speed& speed : Speeds())
        if (speed.code == code)
            return speed.bauds;
    return std::nullopt;
}

bool ModuleCommSettings::Settable(int32_t type) {
    return type == 1 || type == 2;
}

bool ModuleCommSettings::HasAcknowledgement(int32_t type) {
    return type == 1;
}

ModuleCommSettings::ModuleCommSettings(TavoComCtrl& link, int16_t unit) : link_(link), unit_(unit) {}

int32_t ModuleCommSettings::Detect(int module, int32_t& type) {
    int32_t result = eCommErrNone;
    // `result` starts at done and holds whatever DetecterPanneau reports through the pointer;
    // `type` changes only when a type comes back.
    if (const std::optional<int32_t> detected = DetecterPanneau(link_, unit_, module, &result))
        type = *detected;
    return result;
}

int32_t ModuleCommSettings::Fetch(int module, int32_t type, ModuleCommFields& fields) {
    TavoComCtrl::Claim claim(link_);
    // The fetch command is waited for, so the unit has filled the settings block before it is
    // read.
    const int32_t sent = SendCommand(link_, unit_, moduleCommand(CommandFetch, module, type), true);
    if (sent != eCommErrNone)
        return sent;
    std::vector<int32_t> words;
    const int32_t read = link_.ReadWords(unit_, SettingsRegister, SettingsWords, words);
    if (read != eCommErrNone)
        return read;
    fields = {words[0], words[1], words[2], words[3], words[4]};
    return eCommErrNone;
}

int32_t ModuleCommSettings::Store(int module, int32_t type, const ModuleCommFields& fields, bool wait) {
    TavoComCtrl::Claim claim(link_);
    // Every word, including the reserved word and unknown codes, is written back as held, in
    // register order 4..8.
    std::vector<int32_t> words = {fields.acknowledgement, fields.speedCode, fields.reserved, fields.slave,
                                  fields.busController};
    const int32_t written = link_.WriteWords(unit_, SettingsRegister, SettingsWords, words);
    if (written != eCommErrNone)
        return written;
    VigilCommand take = moduleCommand(CommandTake, module, type);
    take.Param3 = kTakeAllSettings;
    return SendCommand(link_, unit_, take, wait);
}

ModuleCommSettings::Reading ModuleCommSettings::Read(int module) {
    Reading reading;
    // A module outside 1..64 gets type 0 and nothing settable, with no link exchange.
    if (module < 1 || module > ModuleCount)
        return reading;
    TavoComCtrl::Claim claim(link_);
    int32_t type = 0;
    if (Detect(module, type) != eCommErrNone)
        return reading;
    reading.type = type;
    if (Settable(type))
        reading.settable = Fetch(module, type, reading.fields) == eCommErrNone;
    return reading;
}

bool ModuleCommSettings::SlaveAnswers(int module, int slave) {
    if (slave == module)
        return false;
    int32_t type = 0;
    // Type 0 means nothing answered at that address, even when the detection itself succeeded.
    return Detect(slave, type) == eCommErrNone && type != 0;
}
