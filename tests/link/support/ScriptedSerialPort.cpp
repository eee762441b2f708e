/*
 * Simulates a serial port in memory. sendBytes records each frame and passes it to the reply hook
 * outside the lock, then feeds the answer back as a timed arrival. Arrivals wait in pending_,
 * sorted by due time, and takeArrivals moves the due ones into received_ whenever bytes are
 * counted, taken or awaited. One mutex guards all state, and failNext arms a one-shot error that
 * is thrown at the start of open, send or wait.
 */
#include "ScriptedSerialPort.h"

#include <algorithm>
#include <utility>

#include "SerialPortError.h"

ScriptedSerialPort::ScriptedSerialPort() : ScriptedSerialPort(ReplyHook()) {}

ScriptedSerialPort::ScriptedSerialPort(ReplyHook hook) : hook_(std::move(hook)) {
    for (int n = 1; n <= 8; ++n) devices_.push_back("scripted:" + std::to_string(n));
}

ScriptedSerialPort::~ScriptedSerialPort() {
    close();
}

void ScriptedSerialPort::setReplyHook(ReplyHook hook) {
    std::lock_guard lock(mutex_);
    hook_ = std::move(hook);
}

void ScriptedSerialPort::setReplyDelay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    replyDelay_ = delay;
}

void ScriptedSerialPort::feed(const std::vector<uint8_t>& bytes, std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(mutex_);
        Arrival arrival{Clock::now() + delay, bytes};
        // upper_bound places the arrival after every one due at the same time or earlier, so two
        // feeds with no delay keep their order even if the clock has not advanced.
        const auto later = std::upper_bound(pending_.begin(), pending_.end(), arrival.at,
                                            [](Clock::time_point at, const Arrival& a) { return at < a.at; });
        pending_.insert(later, std::move(arrival));
    }
    arrived_.notify_all();
}

std::vector<std::vector<uint8_t>> ScriptedSerialPort::sentFrames() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

size_t ScriptedSerialPort::sentCount() const {
    std::lock_guard lock(mutex_);
    return sent_.size();
}

void ScriptedSerialPort::clearSent() {
    std::lock_guard lock(mutex_);
    sent_.clear();
}

void ScriptedSerialPort::failNext(Operation operation, long number) {
    std::lock_guard lock(mutex_);
    // A second call for the same operation before it fires replaces the number rather than
    // queueing a second failure.
    failures_[operation] = number;
}

void ScriptedSerialPort::setPresentDevices(std::vector<std::string> devices) {
    std::lock_guard lock(mutex_);
    devices_ = std::move(devices);
}

std::vector<std::string> ScriptedSerialPort::presentDevices() const {
    std::lock_guard lock(mutex_);
    return devices_;
}

void ScriptedSerialPort::raiseIfFailing(Operation operation) {
    long number = 0;
    {
        std::lock_guard lock(mutex_);
        const auto it = failures_.find(operation);
        if (it == failures_.end())
            return;
        number = it->second;
        failures_.erase(it);
    }
    SerialPortError::Raise(number, "scripted failure");
}

void ScriptedSerialPort::openDevice(const std::string&, const SerialSettings&) {
    raiseIfFailing(Operation::Open);
    std::lock_guard lock(mutex_);
    // A fresh open drops bytes left from an earlier session, but arrivals not yet due stay pending
    // and still arrive.
    received_.clear();
}

void ScriptedSerialPort::closeDevice() {}

void ScriptedSerialPort::applySettings(const SerialSettings&) {}

void ScriptedSerialPort::takeArrivals(Clock::time_point now) {
    while (!pending_.empty() && pending_.front().at <= now) {
        const std::vector<uint8_t>& bytes = pending_.front().bytes;
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        pending_.pop_front();
    }
}

void ScriptedSerialPort::discardReceived() {
    std::lock_guard lock(mutex_);
    // Due arrivals are moved in first so they are discarded as well; later ones still arrive.
    takeArrivals(Clock::now());
    received_.clear();
}

void ScriptedSerialPort::sendBytes(const std::vector<uint8_t>& bytes) {
    raiseIfFailing(Operation::Send);
    ReplyHook hook;
    std::chrono::milliseconds delay;
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(bytes);
        // Hook and delay are copied under the lock, so the hook can run unlocked and may call feed
        // or setReplyHook without deadlock.
        hook = hook_;
        delay = replyDelay_;
    }
    if (!hook)
        return;
    const std::vector<uint8_t> reply = hook(bytes);
    if (!reply.empty())
        feed(reply, delay);
}

size_t ScriptedSerialPort::receivedCount() {
    std::lock_guard lock(mutex_);
    takeArrivals(Clock::now());
    return received_.size();
}

std::vector<uint8_t> ScriptedSerialPort::takeReceived() {
    std::lock_guard lock(mutex_);
    takeArrivals(Clock::now());
    return std::exchange(received_, {});
}

size_t ScriptedSerialPort::waitReceived(size_t count, Clock::time_point deadline) {
    raiseIfFailing(Operation::Wait);
    std::unique_lock lock(mutex_);
    for (;;) {
        const Clock::time_point now = Clock::now();
        takeArrivals(now);
        if (received_.size() >= count || now >= deadline)
            return received_.size();
        // Sleeps until the next arrival is due or until the deadline, whichever comes first, so a
        // delayed reply is taken on time even without a notify.
        const Clock::time_point wake = pending_.empty() ? deadline : std::min(deadline, pending_.front().at);
        arrived_.wait_until(lock, wake);
    }
}
