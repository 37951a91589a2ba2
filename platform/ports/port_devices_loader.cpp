// The port devices of a program with a window: the module beside the program, loaded when
// a port first needs a serial device or a TCP bridge (port_devices.h).
#include <QCoreApplication>
#include <QLibrary>

#include "platform/clock.h"
#include "platform/ports/port_devices.h"
#include "platform/rs232.h"

namespace lt::platform {

namespace {

// The module stores the address of this table and calls through it later, so it must outlive every
// port; the values follow the field order of PortDeviceHost.
const PortDeviceHost kHost = {PortInput, PortLost, WaitForEvents};

// Holds one outcome of loading: devices is set and error empty, or devices is null and error says
// why.
struct LoadedDevices {
    const PortDevices* devices = nullptr;
    std::string error;
};

// The first call loads the module and every later one returns the same result. A failure is kept
// as well, so a module that appears afterwards is not picked up until the program restarts.
const LoadedDevices& Devices() {
    static const LoadedDevices loaded = [] {
        LoadedDevices result;
        // applicationDirPath() needs an application object; without one the module is looked for
        // in the working directory.
        const QString dir =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(".");
        QLibrary module(dir + "/" + kPortDevicesModule);
        // Kept loaded to the end: the ports' objects come from it.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        // resolve() loads the library itself and returns null when either the file or the symbol
        // is missing, so one check covers both.
        auto entry = reinterpret_cast<LtPortDevicesEntry>(module.resolve(kPortDevicesEntry));
        if (entry) result.devices = entry(&kHost);
        if (!result.devices)
            result.error =
                "serial and network support not available: " + module.errorString().toStdString();
        return result;
    }();
    return loaded;
}

// Called once Devices() has come back without a module. The result's backend stays empty, which
// OpenComConfig takes as a failed open.
OpenResult Unavailable() {
    OpenResult result;
    result.error = kRS232CannotOpenPort;
    result.detail = Devices().error;
    return result;
}

}  // namespace

OpenResult OpenSerialBackend(int port, const std::string& device, const LineSettings& line) {
    const PortDevices* devices = Devices().devices;
    return devices ? devices->openSerial(port, device, line) : Unavailable();
}

OpenResult OpenTcpBackend(int port, const std::string& hostAndPort, const LineSettings& line) {
    const PortDevices* devices = Devices().devices;
    if (!devices) {
        OpenResult result = Unavailable();
        // OpenComConfig copies this code into the port, where GetComTcpError reads it.
        result.tcpError = kTCP_UnableToEstablishConnection;
        return result;
    }
    return devices->openTcp(port, hostAndPort, line);
}

}  // namespace lt::platform

std::vector<std::pair<std::string, std::string>> ListSerialPorts() {
    const lt::platform::PortDevices* devices = lt::platform::Devices().devices;
    // Without the module the list is empty, just as on a machine with no serial ports.
    return devices ? devices->listSerialPorts()
                   : std::vector<std::pair<std::string, std::string>>{};
}

int ConnectToTCPServer(unsigned* handle, int port, const std::string& host, TcpCallbackPtr callback,
                       void* data, int timeoutMs) {
    const lt::platform::PortDevices* devices = lt::platform::Devices().devices;
    return devices ? devices->connectTcp(handle, port, host, callback, data, timeoutMs)
                   : kTCP_UnableToEstablishConnection;
}

int DisconnectFromTCPServer(unsigned handle) {
    const lt::platform::PortDevices* devices = lt::platform::Devices().devices;
    // Without the module no connection can have been made, so no handle is valid here.
    return devices ? devices->disconnectTcp(handle) : kTCP_NoConnectionEstablished;
}

int ClientTCPRead(unsigned handle, void* buffer, int size, int timeoutMs) {
    const lt::platform::PortDevices* devices = lt::platform::Devices().devices;
    return devices ? devices->readTcp(handle, buffer, size, timeoutMs)
                   : kTCP_NoConnectionEstablished;
}

int ClientTCPWrite(unsigned handle, const void* buffer, int size, int timeoutMs) {
    const lt::platform::PortDevices* devices = lt::platform::Devices().devices;
    return devices ? devices->writeTcp(handle, buffer, size, timeoutMs)
                   : kTCP_NoConnectionEstablished;
}
