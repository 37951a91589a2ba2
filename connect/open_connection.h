// The live connection's device and its opening, shared by the Connect popup, the state
// line and start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The device connection.comPort opens with the live settings: the bridge for TCP, else
// connection.comDevice.
std::string ConnectionDevice();
// The port of connection.comPort serves the live settings' device at its next opening.
void ApplyConnectionDevice();
// Opens connection.comPort at connection.baudIndex the way the live settings say (serial device or
// TCP bridge); the result of OpenSensorPort, or the negative TCP error code. Start-up and Try to
// connect use it.
int32_t OpenConnection();

// After the settings are loaded: the connection type, TCP port and address the user last
// accepted (the first of the settings' `ipHistory`) become the live connection, and the
// bridge the port's device.
void TakeStoredConnection(const std::vector<std::string>& ipHistory);
