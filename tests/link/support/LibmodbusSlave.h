#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

typedef struct _modbus modbus_t;
typedef struct _modbus_mapping_t modbus_mapping_t;

// libmodbus as an independent RTU slave on a serial device, serving holding registers 0..65535 on its
// own thread until the object goes. Requests for other unit numbers are ignored, as libmodbus does.
class LibmodbusSlave {
public:
    LibmodbusSlave(const std::string& device, int unit, int bauds = 9600);
    ~LibmodbusSlave();
    LibmodbusSlave(const LibmodbusSlave&) = delete;
    LibmodbusSlave& operator=(const LibmodbusSlave&) = delete;

    uint16_t registerAt(int address) const;
    void setRegister(int address, uint16_t value);
    // Requests answered so far.
    int served() const { return served_; }

private:
    void serve();

    modbus_t* ctx_ = nullptr;
    modbus_mapping_t* map_ = nullptr;
    mutable std::mutex mapMutex_;
    std::atomic<bool> stop_{false};
    std::atomic<int> served_{0};
    std::thread thread_;
};
