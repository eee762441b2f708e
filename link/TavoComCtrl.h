#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SerialPort;

// Result of every link operation.
enum CommErrorConstants : int32_t {
    eCommErrNone = 0,          // exchange completed
    eCommErrTimeOut = 1,       // nothing at all was received
    eCommErrBadAdrs = 2,       // start address outside 0..65535; nothing sent
    eCommErrBadQty = 3,        // quantity outside 0..125; nothing sent
    eCommErrBadSlave = 4,      // unit number above 64; nothing sent
    eCommErrAnormalReply = 5,  // bytes were received but not the expected reply
    eCommErrAbort = 6,         // a read was abandoned on request
    eCommErrBusy = 7,          // never produced here: the command layer's "unit stays busy"
};

// The properties a host window keeps for its link (name, value), in the order they are applied.
struct TavoComProperties {
    int16_t CommPort = 1;
    int32_t CommBauds = 9600;
    int16_t MaxRetry = 1;
    int32_t TimeOut = 1000;
};

// A Modbus RTU master on one serial port, towards one slave at a time: reads of holding registers
// (function 3) and writes of a run of registers (function 16), with time-out, retries and abort.
// Results come back as CommErrorConstants; serial-port errors (SerialPortError.h) and the overflow
// (error 6) of a value outside -32768..65535 or of a negative unit number are raised as RunTimeError.
//
// An attempt discards what the port received, sends the request and waits up to TimeOut ms (from the
// moment the request has left the port) for the reply. A reply is taken only when it is exactly the
// awaited length and its CRC, unit number and function code are those of the request, with the byte
// count 2 * nQty (read) or the echoed address and quantity (write); an exception reply ends the
// attempt as soon as its 5 bytes are in. Any other reply is rejected: the attempt counts as failed,
// like a silent one. After the last attempt the result is 1 when that attempt received nothing, else 5.
//
// A read makes up to MaxRetry attempts. A write of registers is idempotent and is retried the same
// way; WriteWordsOnce makes exactly one attempt, for registers whose write makes the unit act (its
// command block), which must never reach the unit twice by accident. Abort() may be called from any
// thread; a read examines it only between two attempts. AbortCount() lets a longer sequence notice an
// Abort() that came while no read was between attempts.
//
// Guard time. After an attempt that failed (nothing, or a rejected reply), the unit may still be
// answering: a late reply must never pass for the answer to a later request, of this process or of the
// next one that opens the port. So before the link sends anything else, and before it closes the
// port, it waits until the line has been quiet for the guard time and throws away what came meanwhile.
// The guard time is the longer of TimeOut and 3.5 characters at the line's framing. Reasoning:
// TimeOut is what the host allows the unit for its processing; a unit that overran it is given as long
// again to finish what it was doing (a late reply starting within TimeOut after the time-out is
// caught, and each byte restarts the quiet period), while 3.5 characters are the silence that ends an
// RTU frame and the floor for a time-out of 0. The wait falls only on exchanges that already failed,
// and it is taken lazily: at the next request or at the close, not when the failure is returned. A
// line that never falls quiet is given up after kMaxGuardPeriods guard times.
//
// The link belongs to one exchange at a time. Every exchange holds the link's lock; a caller that
// needs several exchanges in a row without any other caller in between (a configuration transfer)
// holds a Claim for the whole sequence. Another thread's exchange waits until the claim ends; a
// caller that must not wait asks IsClaimedElsewhere() first.
class TavoComCtrl {
public:
    TavoComCtrl();                                           // on the real serial port layer
    explicit TavoComCtrl(std::unique_ptr<SerialPort> port);  // on a port given by the host (tests)
    ~TavoComCtrl();                                          // closes the port
    TavoComCtrl(const TavoComCtrl&) = delete;
    TavoComCtrl& operator=(const TavoComCtrl&) = delete;

    // Properties.
    int16_t CommPort() const;
    void setCommPort(int16_t port);  // closes, changes, reopens if it was open (8002 below 1)
    int32_t CommBauds() const;
    void setCommBauds(int32_t bauds);  // changes only the speed field of the settings string (8015)
    bool PortOpen() const;
    void setPortOpen(bool open);
    int32_t TimeOut() const;
    void setTimeOut(int32_t ms);  // negative stored as 0
    int16_t MaxRetry() const;
    void setMaxRetry(int16_t retries);  // 0 or negative ignored

    // Host hooks: creation, loading and saving of the host window's stored properties.
    void InitProperties();
    void ReadProperties(const TavoComProperties& stored);
    TavoComProperties WriteProperties() const;

    // On 0 nResults holds exactly nQty values, index 0 being register lAdrs, as signed 16-bit values.
    // On 1 or 5 nResults is untouched; on 6 it is emptied. 2, 3 and 4 send nothing.
    CommErrorConstants ReadWords(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nResults);
    // nValues is first resized to nQty entries (missing ones become 0) and keeps that size. Up to
    // MaxRetry attempts; writes do not look at the abort request.
    CommErrorConstants WriteWords(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nValues);
    // The same with exactly one attempt, for the unit's command block.
    CommErrorConstants WriteWordsOnce(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nValues);
    void Abort();
    // How many times Abort() was called since the link was created.
    uint32_t AbortCount() const;

    // The quiet time the line must keep after a failed attempt (see the class comment).
    std::chrono::microseconds GuardTime() const;
    static constexpr int kMaxGuardPeriods = 8;

    // The serial port under the link (device mapping, settings string).
    SerialPort& Port();
    const SerialPort& Port() const;

    // Holds the link for a sequence of exchanges on this thread; claims nest.
    class Claim {
    public:
        explicit Claim(TavoComCtrl& link);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

    private:
        TavoComCtrl& link_;
    };
    // True while another thread holds the link: a Claim, or an exchange or property change in
    // progress. Calling the link then waits until that thread lets it go.
    bool IsClaimedElsewhere() const;

private:
    struct Impl;
    CommErrorConstants write(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nValues,
                             int attempts);

    std::unique_ptr<Impl> d;
};
