// The connection the user last accepted, as the settings file keeps it.
#pragma once

#include <cstdint>

// The Connect popup's connection type (0 RS-232, 1 TCP) and TCP port, kept in
// "CONNECTION" as "Connection Type" and "TCP Port". The popup sets them before a save
// and takes them after the load; 0 / 0 when the file has none.
struct StoredConnection {
    int32_t type = 0;
    int32_t tcpPort = 0;
};
void SetStoredConnection(const StoredConnection& connection);
StoredConnection GetStoredConnection();
