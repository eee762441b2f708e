#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ScriptedSerialPort;
class TavoComCtrl;

// A central unit scripted block by block, behind the link's scripted serial port: every read of
// (start, count) is answered by the `read` function, every write is recorded and echoed. An empty
// answer (or a read function that is not set) means silence. Every exchange is logged in order.
class FakeVigilUnit {
public:
    struct Exchange {
        bool write = false;
        uint16_t start = 0;
        uint16_t count = 0;
        std::vector<uint16_t> values;  // what was written
    };
    using ReadAnswer = std::function<std::vector<uint16_t>(uint16_t start, uint16_t count)>;

    explicit FakeVigilUnit(uint8_t unit = 1);
    ~FakeVigilUnit();

    // The link on the scripted port, open, with a short time-out and one attempt per read.
    TavoComCtrl& link() { return *link_; }
    ScriptedSerialPort& port() { return *port_; }

    ReadAnswer read;
    bool silentOnWrite = false;
    std::vector<Exchange> log;

    // Reads of (start, count) in the log; writes at start in the log.
    int readsOf(uint16_t start, uint16_t count) const;
    std::vector<Exchange> writesAt(uint16_t start) const;

    // The answer to one request as raw bytes, with a correct CRC (the port's reply hook).
    std::vector<uint8_t> answer(const std::vector<uint8_t>& request);

private:
    uint8_t unit_;
    ScriptedSerialPort* port_ = nullptr;
    std::unique_ptr<TavoComCtrl> link_;
};
