#include "TavoComCtrl.h"

#include <atomic>
#include <limits>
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
    if (address < 0 || address > kMaxAddress)
        return eCommErrBadAdrs;
    if (quantity < 0 || quantity > kMaxQuantity)
        return eCommErrBadQty;
    if (unit > kMaxUnit)
        return eCommErrBadSlave;
    return eCommErrNone;
}

}  // namespace

struct TavoComCtrl::Impl {
    explicit Impl(std::unique_ptr<SerialPort> p) : port(std::move(p)) {}

    // Sends the request on a clean line and waits for its reply; true when exactly `expected` bytes
    // were seen by the deadline.
    bool attempt(const std::vector<uint8_t>& request, size_t expected);

    void acquire();
    void release();

    std::unique_ptr<SerialPort> port;
    std::atomic<int32_t> timeOut{1000};
    std::atomic<int16_t> maxRetry{1};
    std::atomic<bool> abortRequest{false};
    bool replyComplete = false;

    std::recursive_mutex mutex;
    int holdDepth = 0;  // guarded by mutex
    std::atomic<std::thread::id> holder{};
};

namespace {

// The link held by this thread for the length of one call.
template <class Link>
class Hold {
public:
    explicit Hold(Link& d) : d_(d) { d_.acquire(); }
    ~Hold() { d_.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    Link& d_;
};

}  // namespace

void TavoComCtrl::Impl::acquire() {
    mutex.lock();
    if (holdDepth++ == 0)
        holder = std::this_thread::get_id();
}

void TavoComCtrl::Impl::release() {
    if (--holdDepth == 0)
        holder = std::thread::id();
    mutex.unlock();
}

bool TavoComCtrl::Impl::attempt(const std::vector<uint8_t>& request, size_t expected) {
    port->discardInput();
    port->send(request);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeOut.load());
    const size_t count = port->waitForBytes(expected, deadline);
    if (count == expected)
        return true;
    // More than awaited can never become the reply: the attempt runs out its time.
    if (count > expected)
        port->waitForBytes(std::numeric_limits<size_t>::max(), deadline);
    return false;
}

TavoComCtrl::TavoComCtrl() : TavoComCtrl(std::make_unique<PosixSerialPort>()) {}

TavoComCtrl::TavoComCtrl(std::unique_ptr<SerialPort> port) : d(std::make_unique<Impl>(std::move(port))) {
    InitProperties();
}

TavoComCtrl::~TavoComCtrl() {
    d->port->close();
}

int16_t TavoComCtrl::CommPort() const {
    return static_cast<int16_t>(d->port->portNumber());
}

void TavoComCtrl::setCommPort(int16_t port) {
    if (port < 1)
        SerialPortError::Raise(SerialPortError::InvalidPort, "port " + std::to_string(port));
    Hold hold(*d);
    const bool wasOpen = d->port->isOpen();
    if (wasOpen)
        d->port->close();
    d->port->setPortNumber(port);
    if (d->port->isOpen() != wasOpen)
        d->port->open();
}

int32_t TavoComCtrl::CommBauds() const {
    return SerialSettings::Parse(d->port->settings()).speed;
}

void TavoComCtrl::setCommBauds(int32_t bauds) {
    Hold hold(*d);
    const std::string settings = d->port->settings();
    const size_t comma = settings.find(',');
    const std::string otherFields = comma == std::string::npos ? std::string() : settings.substr(comma);
    d->port->setSettings(std::to_string(bauds) + otherFields);
}

bool TavoComCtrl::PortOpen() const {
    return d->port->isOpen();
}

void TavoComCtrl::setPortOpen(bool open) {
    Hold hold(*d);
    if (open == d->port->isOpen())
        return;
    if (open)
        d->port->open();
    else
        d->port->close();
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
    d->maxRetry = 1;
}

void TavoComCtrl::ReadProperties(const TavoComProperties& stored) {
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
    if (const CommErrorConstants bad = checkArguments(nSlave, lAdrs, nQty); bad != eCommErrNone)
        return bad;
    const size_t expected = RtuFrame::ReadReplyLength(nQty);
    const std::vector<uint8_t> request = RtuFrame::ReadRequest(nSlave, lAdrs, nQty);

    Hold hold(*d);
    d->abortRequest = false;
    d->replyComplete = false;
    const int16_t attempts = d->maxRetry;
    for (int attempt = 1; attempt <= attempts && !d->replyComplete; ++attempt) {
        if (d->abortRequest) {
            nResults.clear();
            return eCommErrAbort;
        }
        d->replyComplete = d->attempt(request, expected);
    }

    const std::vector<uint8_t> reply = d->port->input();
    if (reply.size() != expected || !d->replyComplete)
        return reply.empty() ? eCommErrTimeOut : eCommErrAnormalReply;
    nResults.assign(static_cast<size_t>(nQty), 0);
    for (int i = 0; i < nQty; ++i) nResults[i] = RtuFrame::ReplyRegister(reply, i);
    return eCommErrNone;
}

CommErrorConstants TavoComCtrl::WriteWords(int16_t nSlave, int32_t lAdrs, int nQty,
                                           std::vector<int32_t>& nValues) {
    if (const CommErrorConstants bad = checkArguments(nSlave, lAdrs, nQty); bad != eCommErrNone)
        return bad;
    nValues.resize(static_cast<size_t>(nQty), 0);
    const std::vector<uint8_t> request = RtuFrame::WriteRequest(nSlave, lAdrs, nValues);

    Hold hold(*d);
    d->replyComplete = false;
    d->replyComplete = d->attempt(request, RtuFrame::WriteReplyLength);

    const std::vector<uint8_t> reply = d->port->input();
    if (!d->replyComplete)
        return reply.empty() ? eCommErrTimeOut : eCommErrAnormalReply;
    const bool echoed = RtuFrame::ReplyWord(reply, 2) == lAdrs && RtuFrame::ReplyWord(reply, 4) == nQty;
    return echoed ? eCommErrNone : eCommErrAnormalReply;
}

void TavoComCtrl::Abort() {
    d->abortRequest = true;
}

SerialPort& TavoComCtrl::Port() {
    return *d->port;
}

const SerialPort& TavoComCtrl::Port() const {
    return *d->port;
}

TavoComCtrl::Claim::Claim(TavoComCtrl& link) : link_(link) {
    link_.d->acquire();
}

TavoComCtrl::Claim::~Claim() {
    link_.d->release();
}

bool TavoComCtrl::IsClaimedElsewhere() const {
    const std::thread::id holder = d->holder;
    return holder != std::thread::id() && holder != std::this_thread::get_id();
}
