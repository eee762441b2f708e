/*
 * Runs Modbus RTU exchanges for TavoComCtrl: a public call checks its arguments, builds the
 * request with RtuFrame, takes the link's lock through Hold and hands an Exchange to Impl::run.
 * run repeats attempt, which first settles the line after an earlier failure, then discards input,
 * sends, and lets collect gather the reply up to its awaited length or the TimeOut deadline, after
 * which accept decides. A failed attempt only records unsettledSince, so the guard-time wait falls
 * on the next attempt or on the close. The recursive mutex with holdDepth and holder lets a Claim
 * nest exchanges on one thread and lets other threads see that the link is held.
 */
#include "TavoComCtrl.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "PosixSerialPort.h"
#include "RtuFrame.h"
#include "SerialPortError.h"

namespace {

using Clock = SerialPort::Clock;

constexpr int32_t kMaxAddress = 65535;
constexpr int kMaxQuantity = 125;
constexpr int16_t kMaxUnit = 64;

// The argument checks shared by reads and writes, in their order.
CommErrorConstants checkArguments(int16_t unit, int32_t address, int quantity) {
    // Address is checked before quantity and unit, so a call that is wrong in several ways reports
    // eCommErrBadAdrs.
    if (address < 0 || address > kMaxAddress)
        return eCommErrBadAdrs;
    if (quantity < 0 || quantity > kMaxQuantity)
        return eCommErrBadQty;
    if (unit > kMaxUnit)
        return eCommErrBadSlave;
    return eCommErrNone;
}

}  // namespace

// timeOut, maxRetry, abortRequest and abortCount are atomic because setters and Abort touch them
// without the lock; the remaining state is used by exchanges, which run under mutex.
struct TavoComCtrl::Impl {
    explicit Impl(std::unique_ptr<SerialPort> p) : port(std::move(p)) {}

    using Bytes = std::vector<uint8_t>;
    // Silent means no byte came, Rejected means bytes came but accept refused them; run reports
    // from the last attempt's outcome.
    enum class Outcome { Accepted, Silent, Rejected };

    // What one exchange sends and which reply it takes.
    struct Exchange {
        // Held by reference, so the request must outlive the Exchange; in ReadWords and write both
        // are locals of the same call.
        const Bytes& request;
        uint8_t function;
        // Length of a normal reply; collect switches to the exception-reply length when the first
        // two bytes show an exception reply.
        size_t expected;
        std::function<bool(const Bytes&)> accept;
    };

    // Up to `attempts` attempts; `abortable` ones give up at an abort request between two attempts.
    CommErrorConstants run(const Exchange& exchange, int attempts, bool abortable, Bytes& reply);
    // Sends the request on a clean line and collects its reply.
    Outcome attempt(const Exchange& exchange, Bytes& reply);
    // The reply's bytes until the awaited length (or an exception reply's) is in, or the deadline.
    void collect(const Exchange& exchange, Clock::time_point deadline, Bytes& reply);
    // After a failed attempt: waits for the guard time of quiet and drops what came.
    void settleLine();
    void settleBeforeClose() noexcept;
    std::chrono::microseconds guardTime() const;

    void acquire();
    void release();

    std::unique_ptr<SerialPort> port;
    std::atomic<int32_t> timeOut{1000};
    std::atomic<int16_t> maxRetry{1};
    std::atomic<bool> abortRequest{false};
    std::atomic<uint32_t> abortCount{0};
    bool replyComplete = false;
    // Set when an attempt failed: the line is not known to be quiet since then.
    std::optional<Clock::time_point> unsettledSince;

    // Recursive so a Claim and the exchanges inside it, on the same thread, lock again without
    // deadlock; holdDepth counts that nesting.
    std::recursive_mutex mutex;
    int holdDepth = 0;  // guarded by mutex
    // Atomic so IsClaimedElsewhere can read it without taking the mutex.
    std::atomic<std::thread::id> holder{};
};

namespace {

// The link held by this thread for the length of one call.
template <class Link>
class Hold {
public:
    // Locks for the Hold's lifetime, so the link is released even when a port call throws.
    explicit Hold(Link& d) : d_(d) { d_.acquire(); }
    ~Hold() { d_.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Link& d_;
};

// 3.5 characters of the framing: start bit, data bits, parity bit when there is one, stop bits.
std::chrono::microseconds frameSilence(const SerialSettings& s) {
    // A speed of 0 or below gives no silence; guardTime then rests on TimeOut alone.
    if (s.speed <= 0)
        return std::chrono::microseconds{0};
    const int bits = 1 + s.dataBits + (s.parity != 'n' ? 1 : 0) + s.stopBits;
    // Bits times 3.5 character times in microseconds: "9600,n,8,1" gives 10 bits, 10 * 7 * 1000000
    // / 19200 = 3645 µs after integer division.
    return std::chrono::microseconds{static_cast<int64_t>(bits) * 7 * 1000000 / (2 * s.speed)};
}

}  // namespace

void TavoComCtrl::Impl::acquire() {
    mutex.lock();
    // Only the outermost lock records the thread; nested locks by the same thread only deepen the
    // count.
    if (holdDepth++ == 0)
        holder = std::this_thread::get_id();
}

void TavoComCtrl::Impl::release() {
    // Cleared while the mutex is still held; clearing it after the unlock could wipe the id
    // another thread has just stored.
    if (--holdDepth == 0)
        holder = std::thread::id();
    mutex.unlock();
}

std::chrono::microseconds TavoComCtrl::Impl::guardTime() const {
    std::chrono::microseconds silence{0};
    // A settings string that does not parse leaves silence at 0, so the guard time falls back to
    // TimeOut instead of raising.
    try {
        silence = frameSilence(SerialSettings::Parse(port->settings()));
    } catch (const std::exception&) {
    }
    // E.g. TimeOut 1000 ms against 3645 µs gives 1000 ms; TimeOut 0 gives the 3.5-character
    // silence.
    return std::max<std::chrono::microseconds>(silence, std::chrono::milliseconds(timeOut.load()));
}

void TavoComCtrl::Impl::settleLine() {
    // Nothing to wait for unless an attempt failed since the line was last settled.
    if (!unsettledSince)
        return;
    const std::chrono::microseconds guard = guardTime();
    // Quiet is counted from the failure itself, so time that passed between calls already counts
    // toward the guard.
    Clock::time_point quietSince = *unsettledSince;
    // Bytes already waiting came at an unknown moment: the quiet period starts now.
    if (port->inBufferCount() > 0) {
        port->discardInput();
        quietSince = Clock::now();
    }
    // Caps the wait at kMaxGuardPeriods guard times, 8 s for a 1000 ms guard, when bytes keep
    // arriving.
    const Clock::time_point giveUp = Clock::now() + guard * kMaxGuardPeriods;
    // Each arriving byte is dropped and restarts the quiet period; the loop ends after a full
    // guard with no byte, or at giveUp.
    for (Clock::time_point now = Clock::now(); now < quietSince + guard && now < giveUp; now = Clock::now()) {
        if (port->waitForBytes(1, std::min(quietSince + guard, giveUp)) > 0) {
            port->discardInput();
            quietSince = Clock::now();
        }
    }
    // Drops anything that came at the very end; the reset marks the line quiet, so the next
    // attempt sends at once.
    port->discardInput();
    unsettledSince.reset();
}

// Called before every close, including from the destructor: an exception from the port would end
// the program in this noexcept function, so it is caught, and the flag is cleared either way so a
// reopened port does not wait for a failure on the old line.
void TavoComCtrl::Impl::settleBeforeClose() noexcept {
    try {
        if (port->isOpen())
            settleLine();
    } catch (const std::exception&) {
        // The port is going away: a failure here has nothing left to protect.
    }
    unsettledSince.reset();
}

void TavoComCtrl::Impl::collect(const Exchange& exchange, Clock::time_point deadline, Bytes& reply) {
    // Reads until count bytes are in; it stops early when a wait brings nothing or the deadline
    // passes, leaving a short reply that accept then refuses.
    auto takeUntil = [&](size_t count) {
        while (reply.size() < count) {
            port->waitForBytes(count - reply.size(), deadline);
            const Bytes more = port->input();
            reply.insert(reply.end(), more.begin(), more.end());
            if (more.empty() || Clock::now() >= deadline)
                return;
        }
    };
    // The first two bytes tell a normal reply from an exception reply, which is shorter.
    takeUntil(std::min<size_t>(2, exchange.expected));
    // E.g. a read awaits ReadReplyLength(nQty), but when the first two bytes show an exception
    // reply for this function, collect stops at ExceptionReplyLength.
    const size_t length = RtuFrame::StartsException(reply, exchange.function) ? RtuFrame::ExceptionReplyLength
                                                                              : exchange.expected;
    takeUntil(length);
}

TavoComCtrl::Impl::Outcome TavoComCtrl::Impl::attempt(const Exchange& exchange, Bytes& reply) {
    // Settles before discarding and sending, so a late reply to an earlier failed request cannot
    // be taken as this one's.
    settleLine();
    port->discardInput();
    port->send(exchange.request);
    // The deadline counts from when send returns.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeOut.load());
    reply.clear();
    collect(exchange, deadline, reply);
    if (exchange.accept(reply))
        return Outcome::Accepted;
    // Only a failure marks the line unsettled; the wait itself happens at the next attempt or
    // close.
    unsettledSince = Clock::now();
    return reply.empty() ? Outcome::Silent : Outcome::Rejected;
}

CommErrorConstants TavoComCtrl::Impl::run(const Exchange& exchange, int attempts, bool abortable,
                                          Bytes& reply) {
    replyComplete = false;
    Outcome last = Outcome::Silent;
    for (int n = 1; n <= attempts; ++n) {
        // Checked before every attempt, the first included, so an Abort that lands after ReadWords
        // cleared the flag still stops the read before anything is sent.
        if (abortable && abortRequest)
            return eCommErrAbort;
        last = attempt(exchange, reply);
        if (last == Outcome::Accepted) {
            replyComplete = true;
            return eCommErrNone;
        }
    }
    // Only the last attempt counts: a rejected first attempt followed by a silent second one gives
    // eCommErrTimeOut.
    return last == Outcome::Silent ? eCommErrTimeOut : eCommErrAnormalReply;
}

TavoComCtrl::TavoComCtrl() : TavoComCtrl(std::make_unique<PosixSerialPort>()) {}

TavoComCtrl::TavoComCtrl(std::unique_ptr<SerialPort> port) : d(std::make_unique<Impl>(std::move(port))) {
    InitProperties();
}

TavoComCtrl::~TavoComCtrl() {
    // Takes the lock, so it waits for another thread's exchange or Claim to end before settling
    // and closing.
    Hold hold(*d);
    d->settleBeforeClose();
    d->port->close();
}

int16_t TavoComCtrl::CommPort() const {
    return static_cast<int16_t>(d->port->portNumber());
}

void TavoComCtrl::setCommPort(int16_t port) {
    // Checked before the lock, so a bad number raises at once and leaves the port as it was.
    if (port < 1)
        SerialPortError::Raise(SerialPortError::InvalidPort, "port " + std::to_string(port));
    Hold hold(*d);
    const bool wasOpen = d->port->isOpen();
    if (wasOpen) {
        // The port is closed before its number changes; the guard wait for a failed exchange is
        // taken first.
        d->settleBeforeClose();
        d->port->close();
    }
    d->port->setPortNumber(port);
    // True only when the port was open, since it has just been closed; a closed port stays closed.
    if (d->port->isOpen() != wasOpen)
        d->port->open();
}

int32_t TavoComCtrl::CommBauds() const {
    return SerialSettings::Parse(d->port->settings()).speed;
}

void TavoComCtrl::setCommBauds(int32_t bauds) {
    Hold hold(*d);
    const std::string settings = d->port->settings();
    // Keeps everything from the first comma on: "9600,n,8,1" with 19200 gives "19200,n,8,1"; a
    // string without a comma becomes the speed alone.
    const size_t comma = settings.find(',');
    const std::string otherFields = comma == std::string::npos ? std::string() : settings.substr(comma);
    d->port->setSettings(std::to_string(bauds) + otherFields);
}

bool TavoComCtrl::PortOpen() const {
    return d->port->isOpen();
}

void TavoComCtrl::setPortOpen(bool open) {
    Hold hold(*d);
    // Same state: nothing is done, so there is no guard wait.
    if (open == d->port->isOpen())
        return;
    if (open) {
        d->port->open();
    } else {
        d->settleBeforeClose();
        d->port->close();
    }
}

int32_t TavoComCtrl::TimeOut() const {
    return d->timeOut;
}

void TavoComCtrl::setTimeOut(int32_t ms) {
    d->timeOut = ms < 0 ? 0 : ms;
}

int16_t TavoComCtrl::MaxRetry() const {
    return d->maxRetry;
}

void TavoComCtrl::setMaxRetry(int16_t retries) {
    if (retries > 0)
        d->maxRetry = retries;
}

void TavoComCtrl::InitProperties() {
    // Only maxRetry is reset here; timeOut keeps the 1000 ms that Impl starts with.
    d->maxRetry = 1;
}

void TavoComCtrl::ReadProperties(const TavoComProperties& stored) {
    // Applied in the order of TavoComProperties; a raise from one setter, such as a port below 1,
    // stops the load before the later properties are applied.
    setCommPort(stored.CommPort);
    setCommBauds(stored.CommBauds);
    setMaxRetry(stored.MaxRetry);
    setTimeOut(stored.TimeOut);
}

TavoComProperties TavoComCtrl::WriteProperties() const {
    return TavoComProperties{CommPort(), CommBauds(), MaxRetry(), TimeOut()};
}

CommErrorConstants TavoComCtrl::ReadWords(int16_t nSlave, int32_t lAdrs, int nQty,
                                          std::vector<int32_t>& nResults) {
    // Argument errors return before the lock, so they never wait for another thread's claim.
    if (const CommErrorConstants bad = checkArguments(nSlave, lAdrs, nQty); bad != eCommErrNone)
        return bad;
    const std::vector<uint8_t> request = RtuFrame::ReadRequest(nSlave, lAdrs, nQty);
    const Impl::Exchange exchange{
        request, RtuFrame::ReadHoldingRegisters, RtuFrame::ReadReplyLength(nQty),
        [&](const std::vector<uint8_t>& r) { return RtuFrame::IsReadReply(r, nSlave, nQty); }};

    Hold hold(*d);
    // Clears an Abort left from before this call; an Abort during the read is seen before the next
    // attempt.
    d->abortRequest = false;
    std::vector<uint8_t> reply;
    const CommErrorConstants result = d->run(exchange, d->maxRetry, true, reply);
    // Only an abort empties the caller's vector; time-out and abnormal reply leave it as it was.
    if (result == eCommErrAbort)
        nResults.clear();
    if (result != eCommErrNone)
        return result;
    nResults.assign(static_cast<size_t>(nQty), 0);
    for (int i = 0; i < nQty; ++i) nResults[i] = RtuFrame::ReplyRegister(reply, i);
    return eCommErrNone;
}

CommErrorConstants TavoComCtrl::WriteWords(int16_t nSlave, int32_t lAdrs, int nQty,
                                           std::vector<int32_t>& nValues) {
    return write(nSlave, lAdrs, nQty, nValues, d->maxRetry);
}

CommErrorConstants TavoComCtrl::WriteWordsOnce(int16_t nSlave, int32_t lAdrs, int nQty,
                                               std::vector<int32_t>& nValues) {
    return write(nSlave, lAdrs, nQty, nValues, 1);
}

CommErrorConstants TavoComCtrl::write(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nValues,
                                      int attempts) {
    if (const CommErrorConstants bad = checkArguments(nSlave, lAdrs, nQty); bad != eCommErrNone)
        return bad;
    // Resized before the request is built, so the request carries exactly nQty values, padded with
    // 0 or cut short; the caller keeps the new size.
    nValues.resize(static_cast<size_t>(nQty), 0);
    const std::vector<uint8_t> request = RtuFrame::WriteRequest(nSlave, lAdrs, nValues);
    const Impl::Exchange exchange{
        request, RtuFrame::WriteMultipleRegisters, RtuFrame::WriteReplyLength,
        [&](const std::vector<uint8_t>& r) { return RtuFrame::IsWriteReply(r, nSlave, lAdrs, nQty); }};

    Hold hold(*d);
    std::vector<uint8_t> reply;
    // false: writes ignore Abort and always run their full number of attempts unless one is
    // accepted.
    return d->run(exchange, attempts, false, reply);
}

void TavoComCtrl::Abort() {
    // No lock: the flag is atomic and run reads it between attempts on the thread that holds the
    // link.
    d->abortRequest = true;
    // Counts every call, including those made while no read is running.
    ++d->abortCount;
}

uint32_t TavoComCtrl::AbortCount() const {
    return d->abortCount;
}

std::chrono::microseconds TavoComCtrl::GuardTime() const {
    return d->guardTime();
}

SerialPort& TavoComCtrl::Port() {
    return *d->port;
}

const SerialPort& TavoComCtrl::Port() const {
    return *d->port;
}

TavoComCtrl::Claim::Claim(TavoComCtrl& link) : link_(link) {
    // Takes the same recursive lock as each exchange's Hold, so exchanges this thread makes inside
    // the claim nest in it.
    link_.d->acquire();
}

TavoComCtrl::Claim::~Claim() {
    link_.d->release();
}

bool TavoComCtrl::IsClaimedElsewhere() const {
    // Read once into a local so both comparisons see the same value; the default id means no
    // thread holds the link.
    const std::thread::id holder = d->holder;
    return holder != std::thread::id() && holder != std::this_thread::get_id();
}
