#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SimFault.h"
#include "VigilUnit.h"

// One request as the simulated unit saw it.
struct SimRequest {
    enum class Outcome {
        Answered,   // a normal reply went out (possibly spoilt by a fault)
        Exception,  // a Modbus exception reply went out
        Silenced,   // addressed to the unit but not heard: silent fault or silent period
        OtherUnit,  // addressed to another unit: not answered
        BadFrame,   // wrong CRC or too short: not answered
    };

    Outcome outcome = Outcome::Answered;
    uint8_t unit = 0;
    uint8_t function = 0;
    uint16_t address = 0;
    uint16_t count = 0;
    // Function 16: the values written; function 3: the values read back.
    std::vector<uint16_t> values;
    std::vector<SimFault> faults;  // faults applied to this request
    std::chrono::steady_clock::time_point time;
};

// What the line should send back for one request frame.
struct SlaveReply {
    std::vector<uint8_t> bytes;          // empty: no reply
    std::chrono::microseconds delay{0};  // from the arrival of the request
    int newBaud = 0;                     // not 0: switch the line to this speed after the reply
};

// The frame-level slave: one request frame in, the reply bytes out. It answers only its unit number
// (other addresses, and frames with a wrong CRC, get silence), serves functions 3 and 16 from the
// unit's register blocks, answers any other function with exception 1 (illegal function), applies the
// faults in force and, when pacing, delays the reply by the time the exchange takes on a real line:
// the request's characters, the 3.5-character silence that ends it, the turnaround, and the reply's
// characters, each character of charBits bits (10 for 8N1, 11 with a parity bit or 2 stop bits).
class ModbusSlave {
public:
    using Clock = std::chrono::steady_clock;

    struct Settings {
        uint8_t unit = 1;
        int baud = 9600;
        bool pace = false;                        // deliver replies at the line's speed
        std::chrono::microseconds turnaround{0};  // the unit's think time before it answers, when pacing
        int charBits = 10;                        // bits of one character on the line, when pacing
        bool followSpeed = false;                 // after command 53 answer at the new supervision speed
        size_t logLimit = 100000;                 // requests kept in the log, the oldest dropped first
    };

    ModbusSlave(VigilUnit& unit, Settings settings);

    SlaveReply Handle(const std::vector<uint8_t>& frame, Clock::time_point now = Clock::now());

    FaultSet& Faults() { return faults_; }
    const FaultSet& Faults() const { return faults_; }
    void SilenceUntil(Clock::time_point until) { silentUntil_ = until; }

    int Baud() const { return settings_.baud; }
    void SetBaud(int baud) { settings_.baud = baud; }
    void SetPace(bool pace, std::chrono::microseconds turnaround);
    void SetCharBits(int bits) { settings_.charBits = bits; }
    const Settings& GetSettings() const { return settings_; }

    // After command 53, when following speed changes: the new supervision speed if it differs from
    // the line's (the line's speed is then taken as changed), else 0.
    int TakeSpeedChange();

    const std::deque<SimRequest>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Called with every request as it is logged (the program's trace).
    void SetObserver(std::function<void(const SimRequest&)> observer) { observer_ = std::move(observer); }

    // Time the bytes take on the line: charBits bits each (start, data, parity, stop bits).
    static std::chrono::microseconds WireTime(size_t bytes, int baud, int charBits = 10);
    // The silence of 3.5 characters that ends a frame.
    static std::chrono::microseconds FrameSilence(int baud, int charBits = 10);
    // How long a paced exchange takes from the request's first byte to the reply's last.
    static std::chrono::microseconds PacedExchange(size_t requestBytes, size_t replyBytes, int baud,
                                                   int charBits, std::chrono::microseconds turnaround);
    static std::vector<uint8_t> AppendCrc(std::vector<uint8_t> frame);

private:
    std::vector<uint8_t> ReadReply(const std::vector<uint8_t>& frame, const std::vector<SimFault>& faults,
                                   SimRequest& entry, Clock::time_point now);
    std::vector<uint8_t> WriteReply(const std::vector<uint8_t>& frame, const std::vector<SimFault>& faults,
                                    SimRequest& entry, Clock::time_point now);
    std::vector<uint8_t> ExceptionReply(uint8_t function, UnitException code, SimRequest& entry);
    static void SpoilBytes(std::vector<uint8_t>& reply, const std::vector<SimFault>& faults);
    void Record(SimRequest entry);

    VigilUnit& unit_;
    Settings settings_;
    FaultSet faults_;
    Clock::time_point silentUntil_{};
    std::deque<SimRequest> log_;
    std::function<void(const SimRequest&)> observer_;
};

// One line telling what happened to a request ("read 1/2 -> answered", "write 3/3 [34 5 0 0 0 0] ...").
std::string DescribeRequest(const SimRequest& request);
