#include "SimFault.h"

#include <stdexcept>
#include <utility>

namespace {

struct KindName {
    SimFault::Kind kind;
    const char* name;
    int defaultValue;
    bool takesValue;
};

constexpr KindName kKinds[] = {
    {SimFault::Kind::Silent, "silent", 0, false},
    {SimFault::Kind::Late, "late", 500, true},
    {SimFault::Kind::Truncate, "truncate", 1, true},
    {SimFault::Kind::Overlong, "overlong", 1, true},
    {SimFault::Kind::BadCrc, "badcrc", 0, false},
    {SimFault::Kind::EchoAddress, "echo-address", 0, false},
    {SimFault::Kind::EchoQuantity, "echo-quantity", 0, false},
    {SimFault::Kind::Garbage, "garbage", 3, true},
    {SimFault::Kind::BusyForever, "busy-forever", 0, false},
};

int ParseNumber(const std::string& text, const std::string& spec) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used, 0);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || value < 0)
        throw std::invalid_argument("bad number \"" + text + "\" in fault \"" + spec + "\"");
    return value;
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

SimFault SimFault::Parse(const std::string& spec) {
    const std::vector<std::string> parts = Split(spec, ',');
    const size_t colon = parts[0].find(':');
    const std::string name = parts[0].substr(0, colon);
    const KindName* kind = nullptr;
    for (const KindName& k : kKinds)
        if (name == k.name)
            kind = &k;
    if (kind == nullptr)
        throw std::invalid_argument("unknown fault \"" + name + "\" in \"" + spec + "\"");

    SimFault fault;
    fault.kind = kind->kind;
    fault.value = kind->defaultValue;
    if (colon != std::string::npos) {
        if (!kind->takesValue)
            throw std::invalid_argument("fault \"" + name + "\" takes no value");
        fault.value = ParseNumber(parts[0].substr(colon + 1), spec);
    }
    for (size_t i = 1; i < parts.size(); ++i) {
        const size_t equal = parts[i].find('=');
        const std::string key = parts[i].substr(0, equal);
        if (equal == std::string::npos || (key != "count" && key != "address"))
            throw std::invalid_argument("expected count=N or address=A in fault \"" + spec + "\"");
        const int number = ParseNumber(parts[i].substr(equal + 1), spec);
        if (key == "count")
            fault.count = number;
        if (key == "address") {
            if (number > 0xFFFF)
                throw std::invalid_argument("address out of range in fault \"" + spec + "\"");
            fault.address = number;
        }
    }
    return fault;
}

std::string SimFault::ToString() const {
    std::string text;
    for (const KindName& k : kKinds) {
        if (k.kind != kind)
            continue;
        text = k.name;
        if (k.takesValue)
            text += ":" + std::to_string(value);
    }
    if (count >= 0)
        text += ",count=" + std::to_string(count);
    if (address >= 0)
        text += ",address=" + std::to_string(address);
    return text;
}

bool FaultSet::AppliesTo(const SimFault& fault, uint8_t function, uint16_t address, uint16_t count) {
    if (fault.address >= 0 && fault.address != address)
        return false;
    switch (fault.kind) {
        case SimFault::Kind::EchoAddress:
        case SimFault::Kind::EchoQuantity:
            return function == 16;
        case SimFault::Kind::BusyForever:
            return function == 3 && address == 1 && count == 2;
        default:
            return true;
    }
}

std::vector<SimFault> FaultSet::Take(uint8_t function, uint16_t address, uint16_t count) {
    std::vector<SimFault> taken;
    for (SimFault& fault : faults_) {
        if (fault.count == 0 || !AppliesTo(fault, function, address, count))
            continue;
        taken.push_back(fault);
        if (fault.count > 0)
            --fault.count;
    }
    std::erase_if(faults_, [](const SimFault& f) { return f.count == 0; });
    return taken;
}
