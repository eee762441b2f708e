#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>

#include "SerialPort.h"

// A serial port without a device, for tests: whatever is sent goes to a reply hook, whose answer is
// received after an optional delay; bytes can also be fed at any time from any thread. Everything sent
// is kept for inspection, and the next open, send or wait can be made to fail with a chosen error.
//
//   ScriptedSerialPort port([](const std::vector<uint8_t>& request) { return replyTo(request); });
//
// Port numbers 1 to 8 have a device ("scripted:1" ...) unless setPresentDevices() says otherwise.
// Waits are real waits on a condition variable: a delayed reply arrives on the steady clock.
class ScriptedSerialPort : public SerialPort {
public:
    using ReplyHook = std::function<std::vector<uint8_t>(const std::vector<uint8_t>& request)>;
    enum class Operation { Open, Send, Wait };

    ScriptedSerialPort();
    explicit ScriptedSerialPort(ReplyHook hook);
    ~ScriptedSerialPort() override;

    // The hook is called on the sending thread, outside the port's lock: it may feed bytes or abort
    // the link. An empty answer means silence.
    void setReplyHook(ReplyHook hook);
    // Answers of the hook arrive this long after the request was sent.
    void setReplyDelay(std::chrono::milliseconds delay);
    // Bytes that arrive now (or after the delay), whatever was sent.
    void feed(const std::vector<uint8_t>& bytes, std::chrono::milliseconds delay = {});

    // Every frame sent since the port was created or clearSent() was called, in order.
    std::vector<std::vector<uint8_t>> sentFrames() const;
    size_t sentCount() const;
    void clearSent();

    // The next call of the operation raises RunTimeError(number); one failure per call of failNext.
    void failNext(Operation operation, long number);

    void setPresentDevices(std::vector<std::string> devices);
    std::vector<std::string> presentDevices() const override;

protected:
    void openDevice(const std::string& path, const SerialSettings& settings) override;
    void closeDevice() override;
    void applySettings(const SerialSettings& settings) override;
    void discardReceived() override;
    void sendBytes(const std::vector<uint8_t>& bytes) override;
    size_t receivedCount() override;
    std::vector<uint8_t> takeReceived() override;
    size_t waitReceived(size_t count, Clock::time_point deadline) override;

private:
    struct Arrival {
        Clock::time_point at;
        std::vector<uint8_t> bytes;
    };

    // With mutex_ held: moves the arrivals that are due into received_.
    void takeArrivals(Clock::time_point now);
    void raiseIfFailing(Operation operation);

    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    ReplyHook hook_;
    std::chrono::milliseconds replyDelay_{0};
    std::deque<Arrival> pending_;
    std::vector<uint8_t> received_;
    std::vector<std::vector<uint8_t>> sent_;
    std::map<Operation, long> failures_;
    std::vector<std::string> devices_;
};
