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
// Results come back as CommErrorConstants; serial-port errors (SerialPortError.h) and the overflow
// (error 6) of a value outside -32768..65535 or of a negative unit number are raised as RunTimeError.
//
// A read makes up to MaxRetry attempts; each discards what the port received, sends the request and
// waits up to TimeOut ms (from the moment the request has left the port) for exactly the expected
// number of bytes, 2 * nQty + 5. A write makes one attempt and awaits 8 bytes. Replies are recognised
// by their length alone; the CRC, unit number and function code of a reply are not examined. Abort()
// may be called from any thread; a read examines it only between two attempts.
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
    // nValues is first resized to nQty entries (missing ones become 0) and keeps that size.
    CommErrorConstants WriteWords(int16_t nSlave, int32_t lAdrs, int nQty, std::vector<int32_t>& nValues);
    void Abort();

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
    std::unique_ptr<Impl> d;
};
