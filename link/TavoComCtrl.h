#pragma once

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
// Results come back as CommErrorConstants; serial-port errors and the overflow of a value that does
// not fit 16 bits are raised as RunTimeError.
//
// The link belongs to one exchange at a time. Every exchange holds the link's lock; a caller that
// needs several exchanges in a row without any other caller in between (a configuration transfer)
// holds a Claim for the whole sequence. Another thread's exchange waits until the claim ends; a
// caller that must not wait asks IsClaimedElsewhere() first.
class TavoComCtrl {
public:
    TavoComCtrl();                                     // on the real serial port layer
    explicit TavoComCtrl(std::unique_ptr<SerialPort> port);  // on a port given by the host (tests)
    ~TavoComCtrl();
    TavoComCtrl(const TavoComCtrl&) = delete;
    TavoComCtrl& operator=(const TavoComCtrl&) = delete;

    // Properties.
    int16_t CommPort() const;
    void setCommPort(int16_t port);      // closes, changes, reopens if it was open
    int32_t CommBauds() const;
    void setCommBauds(int32_t bauds);    // changes only the speed field of the settings string
    bool PortOpen() const;
    void setPortOpen(bool open);
    int32_t TimeOut() const;
    void setTimeOut(int32_t ms);         // negative stored as 0
    int16_t MaxRetry() const;
    void setMaxRetry(int16_t retries);   // 0 or negative ignored

    // Host hooks: creation, loading and saving of the host window's stored properties.
    void InitProperties();
    void ReadProperties(const TavoComProperties& stored);
    TavoComProperties WriteProperties() const;

    CommErrorConstants ReadWords(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nResults);
    CommErrorConstants WriteWords(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nValues);
    void Abort();

    // The serial port under the link (device mapping, settings string).
    SerialPort& Port();
    const SerialPort& Port() const;

    class Claim {
    public:
        explicit Claim(TavoComCtrl& link);
        ~Claim();
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

    private:
        std::unique_lock<std::recursive_mutex> lock_;
    };
    bool IsClaimedElsewhere() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
