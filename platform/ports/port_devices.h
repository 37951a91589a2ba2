// The serial devices and TCP bridges behind the ports, which need Qt's serial-port and
// network modules. Programs with a window load them as a module of their own when a port
// first needs them (port_devices_loader.cpp), so that starting the window does not load
// those libraries; the others link them in (port_serial.cpp, port_tcp.cpp, tcp_client.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/ports/ports.h"
#include "platform/tcp.h"

namespace lt::platform {

// The module's file, in the program's directory.
inline constexpr const char* kPortDevicesModule = "lt-port-devices.so";

// What the module calls back in the program that loaded it.
struct PortDeviceHost {
    void (*portInput)(int port, const uint8_t* data, size_t count);
    void (*portLost)(int port, int cause, const std::string& reason, int tcpError);
    void (*waitForEvents)(int maxMs);
};

// What the module offers: the functions of ports.h and tcp.h it implements.
struct PortDevices {
    OpenResult (*openSerial)(int port, const std::string& device, const LineSettings& line);
    OpenResult (*openTcp)(int port, const std::string& hostAndPort, const LineSettings& line);
    std::vector<std::pair<std::string, std::string>> (*listSerialPorts)();
    int (*connectTcp)(unsigned* handle, int port, const std::string& host, TcpCallbackPtr callback,
                      void* data, int timeoutMs);
    int (*disconnectTcp)(unsigned handle);
    int (*readTcp)(unsigned handle, void* buffer, int size, int timeoutMs);
    int (*writeTcp)(unsigned handle, const void* buffer, int size, int timeoutMs);
};

}  // namespace lt::platform

// The module's one entry: takes the host's functions, returns the module's.
extern "C" {
using LtPortDevicesEntry =
    const lt::platform::PortDevices* (*)(const lt::platform::PortDeviceHost* host);
inline constexpr const char* kPortDevicesEntry = "lt_port_devices";
}
