// What the main panel tells about the connection: the state line under CONNECT and the
// port box, and the status texts of a connection attempt. All follow the one state of
// link/link_controls.h.
#pragma once

#include <cstdint>
#include <string>

// Set when the main panel closes: a handshake in progress ends at its next step.
extern bool linkClosing;

// The device the live settings open: the chosen one, else the one the port number names.
std::string ConnectionDeviceShown();
// "Connecting to <device> at <rate> ..." on the status lines and the state line.
void ShowConnecting();
// Records why the last attempt failed; the state line shows it until the next attempt.
void NoteConnectionFailure(const std::string& reason);
// Why a sensor that gave no echo failed: "no answer at <rate> baud".
std::string NoAnswerReason();
// The reason when the sensor's echo came only after the time-out.
std::string LateAnswerReason();
// What the state line says: "Connecting to <device> ...", "Simulated sensor", "Connected -
// <device> at <rate>", "Lost - <device>: <reason> - <what to do>" or "Not connected -
// <device>: <reason>".
std::string ConnectionStateText();
// The state line, and the port box showing a chosen device.
void ShowConnectionState();
