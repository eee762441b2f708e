/*
 * Runs a simulated unit behind a serial line: the caller configures it and starts serving, and a
 * worker thread in Serve reads the line, cuts the bytes into frames, lets the Modbus slave answer
 * them and writes each reply when it is due. unit_, slave_ and player_ are shared by both threads,
 * and the public accessors touch them only under mutex_. An eventfd wakes the worker's ppoll when
 * Stop or PlayScenario need it to look again at once. Replies wait in a queue ordered by due time;
 * a reply that changes the unit's speed moves the line after it is written, or puts the unit back
 * at its old speed when the line cannot follow.
 */
#include "VigilSimulator.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <stdexcept>

#include "FrameAssembler.h"
#include "RunTimeError.h"

namespace {

using Clock = std::chrono::steady_clock;

// Copies just the option fields the unit takes.
VigilUnit::Settings UnitSettings(const VigilSimulator::Options& o) {
    VigilUnit::Settings s;
    s.busyPolls = o.busyPolls;
    s.polling = o.polling;
    s.version = o.version;
    s.eventCapacity = o.eventCapacity;
    s.demoConfiguration = o.demoConfiguration;
    return s;
}

ModbusSlave::Settings SlaveSettings(const VigilSimulator::Options& o) {
    ModbusSlave::Settings s;
    // Narrowed to one byte; the constructor refuses unit numbers outside 1..255.
    s.unit = static_cast<uint8_t>(o.unit);
    s.baud = o.baud;
    s.pace = o.pace;
    s.turnaround = o.turnaround;
    s.followSpeed = o.followSpeed;
    s.logLimit = o.logLimit;
    return s;
}

// A reply waiting for its time.
struct PendingReply {
    Clock::time_point due;
    std::vector<uint8_t> bytes;
    int newBaud = 0;  // not 0: the line's speed changes after this reply
    // The slave's speed before it handled the request, restored when the line cannot switch.
    int oldBaud = 0;
};

// An empty candidate leaves soonest alone; an empty soonest takes any candidate.
void Earliest(std::optional<Clock::time_point>& soonest, std::optional<Clock::time_point> candidate) {
    if (candidate && (!soonest || *candidate < *soonest))
        soonest = candidate;
}

}  // namespace

VigilSimulator::VigilSimulator() : VigilSimulator(Options{}) {}

// options_ is declared, and so built, before unit_ and slave_, which read it.
VigilSimulator::VigilSimulator(Options options)
    : options_(std::move(options)),
      unit_(UnitSettings(options_), options_.clock),
      slave_(unit_, SlaveSettings(options_)) {
    if (options_.unit < 1 || options_.unit > 255)
        throw std::invalid_argument("unit number must be 1..255");
    if (!options_.configFile.empty())
        unit_.LoadConfigFile(options_.configFile);
    if (!options_.scenarioFile.empty())
        startScenario_ = Scenario::Load(options_.scenarioFile);
    for (const std::string& spec : options_.faults) slave_.Faults().Add(SimFault::Parse(spec));
    // The start time is set before freezing, so a frozen clock stands at exactly that time.
    if (options_.clockStart && !unit_.Clock().Set(*options_.clockStart))
        throw std::invalid_argument("the clock's start is not a date and time");
    unit_.Clock().SetFrozen(options_.clockFrozen);
    // The slave calls this for each request it handles; in Serve that happens under mutex_, which
    // is why the hook must not call the locked accessors.
    slave_.SetObserver([this](const SimRequest& r) { Observe(r); });
    if (options_.trace)
        unit_.SetEventLog(options_.trace);
}

void VigilSimulator::Observe(const SimRequest& request) {
    if (options_.trace)
        options_.trace(DescribeRequest(request));
    if (requestHook_)
        requestHook_(request, unit_);
}

void VigilSimulator::SetRequestHook(RequestHook hook) {
    std::lock_guard lock(mutex_);
    requestHook_ = std::move(hook);
}

VigilSimulator::~VigilSimulator() {
    Stop();
}

std::string VigilSimulator::StartPty() {
    Start(SimLine::OpenPty());
    return DevicePath();
}

void VigilSimulator::StartOnDevice(const std::string& path, int baud) {
    // Any baud of 0 or below means the slave's current speed.
    const int speed = baud > 0 ? baud : Baud();
    // The device is opened before the slave's speed changes, so a failed open leaves the slave as
    // it was.
    SimLine line = SimLine::OpenDevice(path, speed);
    {
        std::lock_guard lock(mutex_);
        slave_.SetBaud(speed);
    }
    Start(std::move(line));
}

void VigilSimulator::Start(SimLine line) {
    // After Stop the thread has been joined, so Start can run again.
    if (thread_.joinable())
        throw std::logic_error("the simulator is already serving");
    // Non-blocking, so Serve's single read of the counter never stalls.
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0)
        throw RunTimeError(ErrNo::PortBusy, "vigil-sim", "cannot create the wake-up event");
    {
        std::lock_guard lock(mutex_);
        line_ = std::make_unique<SimLine>(std::move(line));
        if (startScenario_)
            player_.Start(*std::exchange(startScenario_, std::nullopt), Clock::now());
    }
    // Reset before the thread starts so a restart after Stop serves.
    stop_ = false;
    thread_ = std::thread(&VigilSimulator::Serve, this);
}

void VigilSimulator::Stop() {
    if (!thread_.joinable())
        return;
    // stop_ is set before the wake-up write so the woken loop sees it; the join comes before
    // closing wakeFd_ and freeing line_ because the worker uses both.
    stop_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
    thread_.join();
    close(wakeFd_);
    wakeFd_ = -1;
    std::lock_guard lock(mutex_);
    line_.reset();
}

bool VigilSimulator::Running() const {
    // False as soon as Stop has begun, even while the join is pending.
    return thread_.joinable() && !stop_;
}

std::string VigilSimulator::DevicePath() const {
    std::lock_guard lock(mutex_);
    return line_ ? line_->Path() : std::string();
}

std::chrono::microseconds VigilSimulator::FrameGap() const {
    const auto silence = ModbusSlave::FrameSilence(slave_.Baud(), slave_.GetSettings().charBits);
    // The larger of the slave's silence for its speed and character bits and the options'
    // frameGap, 50 ms by default, which outweighs any shorter computed silence.
    return std::max<std::chrono::microseconds>(silence, options_.frameGap);
}

void VigilSimulator::Serve() {
    FrameAssembler assembler(FrameGap());
    std::deque<PendingReply> pending;
    // The reference stays valid while serving, since line_ is reset only after the thread has been
    // joined.
    SimLine& line = *line_;
    while (!stop_) {
        // The wake time is the earliest of the assembler's deadline, the first queued reply and
        // the next scenario step; with none, ppoll waits for bytes or the eventfd.
        std::optional<Clock::time_point> wake = assembler.Deadline();
        if (!pending.empty())
            Earliest(wake, pending.front().due);
        {
            std::lock_guard lock(mutex_);
            Earliest(wake, player_.NextDue());
        }
        timespec timeout{};
        timespec* timeoutPtr = nullptr;
        if (wake) {
            // A deadline already past becomes a zero timeout, so ppoll returns at once.
            const auto wait = std::max(Clock::duration::zero(), *wake - Clock::now());
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
            timeout = {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            timeoutPtr = &timeout;
        }
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {line.Fd(), POLLIN, 0}};
        // EINTR goes on through the loop; any other ppoll failure ends serving.
        if (ppoll(fds, 2, timeoutPtr, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[0].revents & POLLIN) {
            // Reading the eventfd resets its counter, so it stops signalling.
            uint64_t drained = 0;
            [[maybe_unused]] const ssize_t n = read(wakeFd_, &drained, sizeof drained);
        }
        // Only POLLERR and POLLNVAL on the line end serving.
        if (fds[1].revents & (POLLERR | POLLNVAL))
            break;
        if (fds[1].revents & POLLIN) {
            // The bytes are read before the lock is taken.
            const std::vector<uint8_t> bytes = line.ReadAvailable();
            std::lock_guard lock(mutex_);
            // A request sent at a speed other than the unit's is noise to it.
            const bool heard = !options_.followSpeed || !line.IsPty() || line.LineBaud() == slave_.Baud();
            // Example: with followSpeed on a pseudo-terminal, bytes sent while the PC's side runs
            // at 19200 and the slave at 9600 are dropped.
            if (heard)
                assembler.Feed(bytes.data(), bytes.size(), Clock::now());
            // The framing is the one the line has now (on a pseudo-terminal: as the PC set it).
            slave_.SetCharBits(line.CharBits());
        }

        // One instant serves the scenario, the frame cutting and the replies' due times.
        const Clock::time_point now = Clock::now();
        {
            std::lock_guard lock(mutex_);
            // Scenario steps due now take effect before the frames of this pass are answered.
            player_.Advance(now, unit_, slave_);
            assembler.SetGap(FrameGap());
            // Next hands out each frame complete by now, so one pass can answer several.
            while (std::optional<std::vector<uint8_t>> frame = assembler.Next(now)) {
                const int baudBefore = slave_.Baud();
                SlaveReply reply = slave_.Handle(*frame, now);
                // A request answered with silence and no speed change queues nothing.
                if (reply.bytes.empty() && reply.newBaud == 0)
                    continue;
                PendingReply p{now + reply.delay, std::move(reply.bytes), reply.newBaud, baudBefore};
                // upper_bound places a reply after those with an equal due time, so replies due
                // together leave in the order they were made.
                const auto at = std::upper_bound(
                    pending.begin(), pending.end(), p.due,
                    [](Clock::time_point due, const PendingReply& q) { return due < q.due; });
                pending.insert(at, std::move(p));
            }
        }
        // The clock is read again so replies whose delay ran out during handling go now; they are
        // written without the lock.
        while (!pending.empty() && pending.front().due <= Clock::now()) {
            PendingReply p = std::move(pending.front());
            pending.pop_front();
            if (!p.bytes.empty())
                line.Write(p.bytes);
            // The switch follows the write, so the reply itself still goes at the old speed.
            if (p.newBaud != 0)
                SwitchLineSpeed(&line, p.newBaud, p.oldBaud);
        }
    }
}

void VigilSimulator::SetFault(const SimFault& fault) {
    std::lock_guard lock(mutex_);
    slave_.Faults().Set(fault);
}

void VigilSimulator::SetFault(const std::string& spec) {
    // Parsed first, then replaces the faults in force through the locked overload.
    SetFault(SimFault::Parse(spec));
}

void VigilSimulator::AddFault(const SimFault& fault) {
    std::lock_guard lock(mutex_);
    slave_.Faults().Add(fault);
}

void VigilSimulator::ClearFaults() {
    std::lock_guard lock(mutex_);
    slave_.Faults().Clear();
}

std::vector<SimFault> VigilSimulator::Faults() const {
    std::lock_guard lock(mutex_);
    return slave_.Faults().All();
}

void VigilSimulator::SilenceFor(std::chrono::milliseconds duration) {
    std::lock_guard lock(mutex_);
    // The silence is counted from the moment of the call.
    slave_.SilenceUntil(Clock::now() + duration);
}

void VigilSimulator::LoadConfigFile(const std::string& path) {
    std::lock_guard lock(mutex_);
    unit_.LoadConfigFile(path);
}

void VigilSimulator::LoadConfigImage(const std::vector<uint8_t>& image) {
    std::lock_guard lock(mutex_);
    unit_.LoadConfigImage(image);
}

void VigilSimulator::PlayScenario(const Scenario& scenario) {
    {
        std::lock_guard lock(mutex_);
        player_.Start(scenario, Clock::now());
    }
    // Before Start there is no eventfd to write; while serving, the write makes the worker
    // recompute its wake time with the scenario's first step.
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
    }
}

void VigilSimulator::LoadScenario(const std::string& path) {
    PlayScenario(Scenario::Load(path));
}

std::vector<SimRequest> VigilSimulator::Requests() const {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so the caller gets a snapshot the worker cannot change.
    return {slave_.Log().begin(), slave_.Log().end()};
}

size_t VigilSimulator::RequestCount() const {
    std::lock_guard lock(mutex_);
    return slave_.Log().size();
}

void VigilSimulator::ClearRequests() {
    std::lock_guard lock(mutex_);
    slave_.ClearLog();
}

std::vector<UnitCommand> VigilSimulator::Commands() const {
    std::lock_guard lock(mutex_);
    return {unit_.CommandLog().begin(), unit_.CommandLog().end()};
}

void VigilSimulator::ClearCommands() {
    std::lock_guard lock(mutex_);
    unit_.ClearCommandLog();
}

std::vector<uint16_t> VigilSimulator::ReadBlock(uint16_t address, uint16_t count) const {
    std::lock_guard lock(mutex_);
    return unit_.Peek(address, count);
}

UnitException VigilSimulator::WriteBlock(uint16_t address, const std::vector<uint16_t>& values) {
    int newBaud = 0, oldBaud = 0;
    {
        std::lock_guard lock(mutex_);
        oldBaud = slave_.Baud();
        // oldBaud is read before the write, because a write that carries out a speed change moves
        // the slave's speed.
        const UnitException result = unit_.Write(address, values);
        newBaud = slave_.TakeSpeedChange();
        // With no speed change the unit's own result is returned.
        if (newBaud == 0)
            return result;
    }
    // The lock is released first because SwitchLineSpeed takes mutex_ itself when it reverts; a
    // write that changes the speed reports None.
    SwitchLineSpeed(line_.get(), newBaud, oldBaud);
    return UnitException::None;
}

// Only a speed in kSpeeds is tried. Drain lets queued bytes leave at the old speed first. With no
// line the table check alone decides, and a RunTimeError from the line falls through to the
// revert. Example: 14400 is not in the table, so the slave returns to oldBaud and the trace gets a
// line. Callers must not hold mutex_.
void VigilSimulator::SwitchLineSpeed(SimLine* line, int newBaud, int oldBaud) {
    if (SimLine::IsSupportedBaud(newBaud)) {
        try {
            if (line != nullptr) {
                line->Drain();
                line->SetBaud(newBaud);
            }
            return;
        } catch (const RunTimeError&) {
        }
    }
    std::lock_guard lock(mutex_);
    slave_.SetBaud(oldBaud);
    if (options_.trace)
        options_.trace("the line cannot run at " + std::to_string(newBaud) + " bauds: the unit stays at " +
                       std::to_string(oldBaud));
}

uint16_t VigilSimulator::Status() const {
    std::lock_guard lock(mutex_);
    return unit_.StatusWord();
}

uint16_t VigilSimulator::EventCounter() const {
    std::lock_guard lock(mutex_);
    return unit_.Events().Counter();
}

void VigilSimulator::AddEvent(int module, int channel, uint8_t code, int typeCode, uint8_t transferFlag) {
    std::lock_guard lock(mutex_);
    unit_.AddEvent(module, channel, code, typeCode, transferFlag);
}

void VigilSimulator::AddRawEvent(const std::array<uint16_t, 6>& words) {
    std::lock_guard lock(mutex_);
    unit_.AddRawEvent(words);
}

void VigilSimulator::AddEvent(const UnitEvent& event) {
    std::lock_guard lock(mutex_);
    unit_.AddEvent(event);
}

std::vector<UnitEvent> VigilSimulator::Events() const {
    std::lock_guard lock(mutex_);
    return {unit_.Events().Events().begin(), unit_.Events().Events().end()};
}

void VigilSimulator::SetLamp(int module, int channel, uint8_t code) {
    std::lock_guard lock(mutex_);
    unit_.Bus().SetLamp(module, channel, code);
}

uint8_t VigilSimulator::Lamp(int module, int channel) const {
    std::lock_guard lock(mutex_);
    return unit_.Bus().Lamp(module, channel);
}

void VigilSimulator::SetHorn(int module, bool on) {
    std::lock_guard lock(mutex_);
    unit_.Bus().SetHorn(module, on);
}

bool VigilSimulator::Horn(int module) const {
    std::lock_guard lock(mutex_);
    return unit_.Bus().Horn(module);
}

void VigilSimulator::SetDetectedType(int module, int type) {
    std::lock_guard lock(mutex_);
    unit_.Bus().SetDetectedType(module, type);
}

void VigilSimulator::SetBusyPolls(int polls) {
    std::lock_guard lock(mutex_);
    unit_.SetBusyPolls(polls);
}

void VigilSimulator::SetPolling(bool on) {
    std::lock_guard lock(mutex_);
    unit_.SetPolling(on);
}

bool VigilSimulator::Polling() const {
    std::lock_guard lock(mutex_);
    return unit_.Polling();
}

UnitDateTime VigilSimulator::Clock() const {
    // A lost clock reads as zeros.
    std::lock_guard lock(mutex_);
    return unit_.Clock().Now();
}

bool VigilSimulator::SetClock(const UnitDateTime& time) {
    std::lock_guard lock(mutex_);
    return unit_.Clock().Set(time);
}

void VigilSimulator::FreezeClock(bool frozen) {
    std::lock_guard lock(mutex_);
    unit_.Clock().SetFrozen(frozen);
}

void VigilSimulator::LoseClock() {
    std::lock_guard lock(mutex_);
    unit_.Clock().Lose();
}

UnitCounters VigilSimulator::Counters() const {
    std::lock_guard lock(mutex_);
    return unit_.Counters();
}

void VigilSimulator::SetBaud(int baud) {
    std::lock_guard lock(mutex_);
    // If the line refuses the speed it throws before the slave changes; on a pseudo-terminal the
    // line's SetBaud does nothing.
    if (line_)
        line_->SetBaud(baud);
    slave_.SetBaud(baud);
}

int VigilSimulator::Baud() const {
    std::lock_guard lock(mutex_);
    return slave_.Baud();
}

void VigilSimulator::SetPace(bool pace, std::chrono::microseconds turnaround) {
    std::lock_guard lock(mutex_);
    slave_.SetPace(pace, turnaround);
}

// The action runs under mutex_, so calling the simulator's accessors from it would deadlock on the
// non-recursive mutex.
void VigilSimulator::WithUnit(const std::function<void(VigilUnit&)>& action) {
    std::lock_guard lock(mutex_);
    action(unit_);
}
