// The ports behind rs232.h: one input queue and one receive-callback rule for every
// backend (serial device, TCP bridge, simulated sensor).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lt::platform {

// The device end of a port.
class PortBackend {
  public:
    virtual ~PortBackend() = default;
    // Bytes written, or a negative error.
    virtual int write(const uint8_t* data, int count) = 0;
    // Moves what the device has received so far into the queue.
    virtual void readPending() {}
    // Drops what the device holds of the input (after readPending).
    virtual void discardInput() {}
    virtual void flushOutput() {}
    virtual void setHandshake(bool /*on*/) {}
    // Off: the device's input need not wake the program; it is taken when asked (poll).
    // A device that hands its input over as it comes may ignore it.
    virtual void setWatched(bool /*on*/) {}
    // Takes what an unwatched device has received so far into the queue, and notices a
    // device that has gone.
    virtual void poll() {}
};

struct LineSettings {
    long baud = 9600;
    int parity = 0;  // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int dataBits = 8;
    int stopBits = 1;
};

// Result of opening a backend: the backend, or an rs232.h error code with the reason.
struct OpenResult {
    std::unique_ptr<PortBackend> backend;
    int error = 0;
    std::string detail;
    int tcpError = 0;  // tcp.h code, for a TCP bridge
};

OpenResult OpenSerialBackend(int port, const std::string& device, const LineSettings& line);
OpenResult OpenTcpBackend(int port, const std::string& hostAndPort, const LineSettings& line);
OpenResult OpenSimulatedBackend(int port, const LineSettings& line);

// Called by the backends: bytes arrived; the device went away (port unusable until
// closed and opened again), `cause` a ComLossCause of rs232.h.
void PortInput(int port, const uint8_t* data, size_t count);
void PortLost(int port, int cause, const std::string& reason, int tcpError = 0);

}  // namespace lt::platform
