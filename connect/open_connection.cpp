/*
 * Maps the live settings to a device name and an open port; commType 1 means the TCP bridge, any
 * other value the serial device.
 */
#include "connect/open_connection.h"

#include "connect/stored_connection.h"
#include "link/com232.h"
#include "link/tcp_link.h"
#include "platform/runtime.h"

std::string ConnectionDevice() {
    if (connection.commType == 1)
        return TcpDeviceName(connection.ipAddress, ParseTcpPort(connection.tcpPortText));
    return connection.comDevice;
}

void ApplyConnectionDevice() {
    SetComDevice(connection.comPort, ConnectionDevice());
}

int32_t OpenConnection() {
    if (connection.commType == 1)
        return ConnectTcpBridge(connection.comPort, connection.baudIndex, connection.ipAddress,
                                connection.tcpPortText);
    // After a TCP connection the port still names the bridge, and a serial opening would go there.
    // A serial device already set stays, so a changed comDevice needs ApplyConnectionDevice()
    // first.
    if (IsTcpDevice(GetComDevice(connection.comPort)))
        SetComDevice(connection.comPort, connection.comDevice);
    return OpenSensorPort(connection.comPort, connection.baudIndex);
}

void TakeStoredConnection(const std::vector<std::string>& ipHistory) {
    const StoredConnection stored = GetStoredConnection();
    connection.commType = stored.type == 1 ? 1 : 0;
    // A stored port of 0 or less becomes kDefaultTcpPort.
    connection.tcpPortText = std::to_string(stored.tcpPort > 0 ? stored.tcpPort : kDefaultTcpPort);
    // The history's first entry is the address last connected to or accepted.
    connection.ipAddress = ipHistory.empty() ? "" : ipHistory.front();
    if (connection.commType == 1) ApplyConnectionDevice();
}
