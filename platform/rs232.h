// Serial ports, addressed by number. A port is served by a serial device, a TCP
// connection to a serial-over-TCP bridge, or the in-process simulated sensor; all three
// behave the same towards the caller.
#pragma once

#include <string>
#include <utility>
#include <vector>

// Error codes of the port operations (negative results).
enum {
    kRS232UnknownSysError = -1,
    kRS232InvalidPortNum = -2,
    kRS232PortNotOpen = -3,
    kRS232UnknownIOError = -4,
    kRS232NoPortFound = -6,
    kRS232CannotOpenPort = -7,
    kRS232PermissionDenied = -8,
    kRS232InvalidParameter = -13,
    kRS232Timeout = -99,
};

enum { LWRS_RECEIVE = 0x8000 };

using ComCallbackPtr = void (*)(int port, int eventMask, void* data);

// What device serves port n. "" resolves the number (COMn on Windows, /dev/ttyS<n-1>
// on Linux); kSimulatedDevice is the in-process sensor; "tcp:HOST:PORT" a TCP bridge;
// anything else is a device path. Takes effect at the next OpenComConfig.
inline constexpr const char* kSimulatedDevice = "simulated";
void SetComDevice(int port, const std::string& device);
std::string GetComDevice(int port);
// The device name port n opens with the current settings.
std::string ResolveComDevice(int port);

int OpenComConfig(int port, const std::string& deviceName, long baudRate, int parity, int dataBits,
                  int stopBits, int inputQueueSize, int outputQueueSize);
int CloseCom(int port);
int SetComTime(int port, double seconds);
int SetCTSMode(int port, int mode);
// Bytes written, or a negative error.
int ComWrt(int port, const void* buffer, int count);
// Reads up to `count` bytes, waiting at most the port time-out for them to arrive;
// returns the bytes read (possibly fewer) or a negative error.
int ComRd(int port, void* buffer, int count);
int GetInQLen(int port);
// Copies up to `count` waiting bytes without taking them from the queue; returns the
// bytes copied or a negative error.
int ComPeek(int port, void* buffer, int count);
int FlushInQ(int port);
int FlushOutQ(int port);
// With LWRS_RECEIVE in eventMask the callback runs (from the event loop) once the input
// queue holds notifyCount bytes; mask 0 removes it.
int InstallComCallback(int port, int eventMask, int notifyCount, int eventChar,
                       ComCallbackPtr callback, void* data);
// With `on` the port is not watched: its input waits in the device until PollCom takes
// it, and the receive callback runs only from PollCom. For a stream that the program looks at on a
// clock of its own: its frames are taken at the looks, not as they come. A ComRd still
// gets every byte as it comes. Off again at closing.
int SetComPolled(int port, int on);
// Takes what the device has received into the input queue and runs the receive callback
// at once while the queue holds its notify count. Returns the bytes left in the queue, or
// an error (a device found gone is lost as it would be in the event loop).
int PollCom(int port);
// Last error text of the port (for messages beyond the code), e.g. the OS reason.
std::string GetComErrorDetail(int port);

// Why a port was lost, as far as the user can act on it: the operating system's errors
// for one cause differ from loss to loss.
enum ComLossCause {
    kComLossNone = 0,
    kComLossDeviceGone = 1,  // the device or its node went away, or it hung up
    kComLossNoAnswer = 2,    // the device is there but reads and writes fail
    kComLossPeerClosed = 3,  // the TCP bridge closed the connection
};
// The cause of the port's last loss; kComLossNone once it is opened again.
int GetComLossCause(int port);

// TCP error code (tcp.h) of the last failed opening or loss of a port on a TCP bridge;
// 0 when there was none.
int GetComTcpError(int port);
// The callback runs once, from the event loop, when the port's device goes away (a TCP
// bridge closes or resets the connection, an adapter is unplugged); the port stays
// unusable until it is closed and opened again. Opening or closing the port removes it.
using ComLostCallbackPtr = void (*)(int port, void* data);
int InstallComLostCallback(int port, ComLostCallbackPtr callback, void* data);

// After a loss: the callback runs once, from the event loop, when the device port n was
// opened on exists again (checked a few times a second, nothing spins). Opening or
// closing the port, or a new watch, ends the watch.
int WatchComDevice(int port, ComLostCallbackPtr callback, void* data);

// The serial ports found now: device name (a path on Linux, COMn on Windows) and the
// description of the adapter. Pseudo-terminals are not found; they are opened by path.
std::vector<std::pair<std::string, std::string>> ListSerialPorts();
