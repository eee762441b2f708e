/*
 * Parses and prints fault texts and decides which faults hit each request. One table ties each
 * kind to its name, its default value and whether it takes a value, and both Parse and ToString
 * walk it. FaultSet keeps each fault with its own Mersenne Twister seeded from the fault, so share
 * and flip choices repeat across runs. Take filters by function and address, draws from that
 * generator, then decrements and drops counted faults.
 */
#include "SimFault.h"

#include <sstream>
#include <stdexcept>
#include <utility>

namespace {

struct KindName {
    SimFault::Kind kind;
    const char* name;
    int defaultValue;
    bool takesValue;
};

// Names must stay unique, because Parse keeps the last match and ToString appends the name of
// every match.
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
    {SimFault::Kind::Flip, "flip", 0, false},
};

constexpr int kDefaultSeed = 1;

// Accepts only a fully consumed number above 0 and up to 100; NaN fails the range test because
// comparisons with it are false.
double ParseShare(const std::string& text, const std::string& spec) {
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || !(value > 0 && value <= 100))
        throw std::invalid_argument("share must be a percentage above 0 and up to 100 in fault \"" + spec +
                                    "\"");
    return value;
}

// Uses default stream formatting, so 0.5 prints as 0.5; 100 never reaches here because ToString
// skips it.
std::string ShareText(double share) {
    std::ostringstream out;
    out << share;
    return out.str();
}

// Base 0 allows 0x hexadecimal; empty, partly consumed or negative text is rejected.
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

// Empty pieces are kept and the result is never empty: "late:300,,count=2" gives three parts, the
// middle one empty, and an empty text gives one empty part, so parts[0] below always exists.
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
    // The kind name is everything before the first colon, or the whole first part when there is
    // none; a value after the colon is allowed only for kinds that take one.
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
    // Each option must be key=value with a known key; a repeated key overwrites the earlier one,
    // and count=0 is accepted, so that fault applies to nothing and is dropped at the next Take.
    for (size_t i = 1; i < parts.size(); ++i) {
        const size_t equal = parts[i].find('=');
        const std::string key = parts[i].substr(0, equal);
        if (equal == std::string::npos ||
            (key != "count" && key != "address" && key != "share" && key != "seed"))
            throw std::invalid_argument("expected count=N, address=A, share=P or seed=S in fault \"" + spec +
                                        "\"");
        if (key == "share") {
            fault.share = ParseShare(parts[i].substr(equal + 1), spec);
            continue;
        }
        const int number = ParseNumber(parts[i].substr(equal + 1), spec);
        if (key == "seed")
            fault.seed = number;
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
    // Options are written only when they differ from their defaults, in the fixed order count,
    // address, share, seed.
    if (count >= 0)
        text += ",count=" + std::to_string(count);
    if (address >= 0)
        text += ",address=" + std::to_string(address);
    if (share < 100)
        text += ",share=" + ShareText(share);
    if (seed >= 0)
        text += ",seed=" + std::to_string(seed);
    return text;
}

bool FaultSet::AppliesTo(const SimFault& fault, uint8_t function, uint16_t address, uint16_t count) {
    // The address filter comes first and applies to every kind; echo faults then need function 16
    // (the write), and busy-forever needs the function 3 read at address 1 for 2 words.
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

// Replaces every fault in force with this one, which gets a freshly seeded generator.
void FaultSet::Set(const SimFault& fault) {
    faults_.clear();
    Add(fault);
}

void FaultSet::Add(const SimFault& fault) {
    // A seed of -1 falls back to 1, so two faults given no seed draw the same sequence.
    const auto seed = static_cast<std::mt19937::result_type>(fault.seed >= 0 ? fault.seed : kDefaultSeed);
    faults_.push_back(InForce{fault, std::mt19937(seed)});
}

std::vector<SimFault> FaultSet::All() const {
    std::vector<SimFault> all;
    for (const InForce& entry : faults_) all.push_back(entry.fault);
    return all;
}

bool FaultSet::Hits(InForce& entry) {
    // A full share returns without drawing, so the generator advances only for partial shares;
    // with share=0.5 a draw from [0, 100) must fall below 0.5, about one request in 200.
    if (entry.fault.share >= 100)
        return true;
    return std::uniform_real_distribution<double>(0, 100)(entry.random) < entry.fault.share;
}

std::vector<SimFault> FaultSet::Take(uint8_t function, uint16_t address, uint16_t count) {
    std::vector<SimFault> taken;
    for (InForce& entry : faults_) {
        SimFault& fault = entry.fault;
        // Counted-out faults and faults that do not apply are skipped before Hits, so a draw is
        // spent only on requests the fault applies to, which keeps a seeded run repeatable.
        if (fault.count == 0 || !AppliesTo(fault, function, address, count) || !Hits(entry))
            continue;
        taken.push_back(fault);
        // For Flip, the copy handed out carries a fresh draw from the same generator in place of
        // its value, masked to 30 bits so it stays non-negative in an int; the copy's count is the
        // one from before this request.
        if (fault.kind == SimFault::Kind::Flip)
            taken.back().value = static_cast<int>(entry.random() & 0x3FFFFFFF);
        if (fault.count > 0)
            --fault.count;
    }
    // Removes faults whose count reached 0 here or was given as 0; a count of -1 is never
    // decremented, so it never reaches 0.
    std::erase_if(faults_, [](const InForce& e) { return e.fault.count == 0; });
    return taken;
}
