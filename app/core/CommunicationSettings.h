#pragma once

#include <QString>
#include <cstdint>
#include <map>

// The ini section "Communication": the serial port number, its speed, and the device of each port
// number the user pinned ("Device<n>" = a device path). Read and written here only; the program's
// startup, the PC settings and tavo-cli all go through it.
namespace CommunicationSettings {

inline constexpr int16_t DefaultPort = 1;
inline constexpr int32_t DefaultBauds = 9600;

// "Port" and "Bauds", the caller's value when absent. A value beyond the property's range raises the
// overflow error (6).
int16_t ReadPort(int16_t fallback = DefaultPort);
int32_t ReadBauds(int32_t fallback = DefaultBauds);
void WritePort(int16_t port);
void WriteBauds(int32_t bauds);

// Every "Device<n>" key with n >= 1: port number -> device path.
std::map<int, QString> ReadDevices();

}  // namespace CommunicationSettings
