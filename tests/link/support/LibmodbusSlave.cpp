/*
 * Runs a libmodbus RTU slave on a device in a background thread. The thread answers requests from
 * a register map that tests read and set under the same mutex.
 */
#include "LibmodbusSlave.h"

#include <modbus/modbus.h>

#include <cerrno>
#include <stdexcept>

LibmodbusSlave::LibmodbusSlave(const std::string& device, int unit, int bauds) {
    ctx_ = modbus_new_rtu(device.c_str(), bauds, 'N', 8, 1);
    // 65536 holding registers and no other tables, so every 16-bit address has a register behind
    // it.
    map_ = modbus_mapping_new(0, 0, 65536, 0);
    // On any failure, whichever objects were made are freed before throwing.
    if (!ctx_ || !map_ || modbus_set_slave(ctx_, unit) != 0 || modbus_connect(ctx_) != 0) {
        if (map_)
            modbus_mapping_free(map_);
        if (ctx_)
            modbus_free(ctx_);
        throw std::runtime_error("libmodbus slave cannot start on " + device);
    }
    // Short waits for a request so that the thread notices when it must stop.
    modbus_set_indication_timeout(ctx_, 0, 50'000);
    // The thread starts only once the context, the map and the time-out are ready.
    thread_ = std::thread([this] { serve(); });
}

LibmodbusSlave::~LibmodbusSlave() {
    // The thread is stopped and joined first, because serve uses the context and map that are
    // freed below.
    stop_ = true;
    thread_.join();
    modbus_close(ctx_);
    modbus_free(ctx_);
    modbus_mapping_free(map_);
}

uint16_t LibmodbusSlave::registerAt(int address) const {
    std::lock_guard lock(mapMutex_);
    return map_->tab_registers[address];
}

void LibmodbusSlave::setRegister(int address, uint16_t value) {
    std::lock_guard lock(mapMutex_);
    map_->tab_registers[address] = value;
}

void LibmodbusSlave::serve() {
    uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
        const int length = modbus_receive(ctx_, request);
        if (length > 0) {
            // The reply is built under the map lock, so registerAt and setRegister never see a
            // request half applied.
            std::lock_guard lock(mapMutex_);
            modbus_reply(ctx_, request, length, map_);
            ++served_;
        } else if (length < 0 && errno != ETIMEDOUT) {
            modbus_flush(ctx_);
        }
    }
}
