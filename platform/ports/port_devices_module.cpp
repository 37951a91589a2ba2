// The entry of the port-device module: the program's port queue and event loop reached
// through the functions it hands over.
#include "platform/clock.h"
#include "platform/ports/port_devices.h"
#include "platform/rs232.h"

namespace {

const lt::platform::PortDeviceHost* host = nullptr;

const lt::platform::PortDevices kDevices = {
    lt::platform::OpenSerialBackend,
    lt::platform::OpenTcpBackend,
    ListSerialPorts,
    ConnectToTCPServer,
    DisconnectFromTCPServer,
    ClientTCPRead,
    ClientTCPWrite,
};

}  // namespace

namespace lt::platform {

void PortInput(int port, const uint8_t* data, size_t count) {
    host->portInput(port, data, count);
}

void PortLost(int port, int cause, const std::string& reason, int tcpError) {
    host->portLost(port, cause, reason, tcpError);
}

void WaitForEvents(int maxMs) {
    host->waitForEvents(maxMs);
}

}  // namespace lt::platform

extern "C" __attribute__((visibility("default"))) const lt::platform::PortDevices* lt_port_devices(
    const lt::platform::PortDeviceHost* programHost) {
    host = programHost;
    return &kDevices;
}
