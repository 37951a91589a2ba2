// The TCP transport: a serial-over-TCP bridge in front of the sensor, reached through the
// runtime's port device "tcp:HOST:PORT" so that every exchange runs over it unchanged.
#pragma once

#include <cstdint>
#include <string>

#include "link/link_state.h"  // kDefaultTcpPort

inline constexpr int kTcpConnectTimeoutMs = 5000;

// The port device string for a bridge at host:port.
std::string TcpDeviceName(const std::string& host, int tcpPort);
bool IsTcpDevice(const std::string& device);
// The TCP port of the port field's text: 1..65535, or kDefaultTcpPort when the text is
// empty, -1 when it is no port number.
int ParseTcpPort(const std::string& text);
// The runtime's name of a TCP error code ("Connection to server failed" for unknown codes).
const char* TcpErrorText(int code);

// Connects `port` to the bridge at host:portText: disconnects an existing connection,
// opens the port on the bridge with the line settings of the serial port and the receive
// handler, sets tcpConnected. On failure statusText is the TCP error's name, shown on both
// status lines. Returns 0 on success or the negative TCP error code.
int32_t ConnectTcpBridge(int32_t port, int32_t index, const std::string& host,
                         const std::string& portText);
// Ends the bridge connection on `port` (when there is one).
void DisconnectTcpBridge(int32_t port);
