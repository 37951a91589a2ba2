// What the main panel tells about the connection: the state line under CONNECT and the
// port box, and the status texts of a connection attempt.
#pragma once

#include <string>

// Set when the main panel closes: a handshake in progress ends at its next step.
extern bool linkClosing;

// The device the live settings open: the chosen one, else the one the port number names.
std::string ConnectionDeviceShown();
// "Connecting to <device> at <rate> ..." on the status lines and the state line.
void ShowConnecting();
// Records why the last attempt failed; the state line shows it until the next attempt.
void NoteConnectionFailure(const std::string& reason);
// The state line: "Simulated sensor", the device and rate in use, or "Not connected" with
// the device tried and the reason; the port box shows a chosen device.
void ShowConnectionState();
