// Connection handshake: wake the line, echo check, firmware text (series), hardware
// information (model, ranges), firmware version, then both parameter blocks.
#pragma once

#include <cstdint>

// Opens the Connect popup after a handshake got no echo, so that the user picks another
// port or rate; registered by the program.
inline void (*openPopupAfterNoEcho)() = nullptr;

// Runs the whole handshake on `port`; messages go to the status lines and popups. The
// result (0) carries nothing: the outcome is the state it leaves behind.
int ConnectAndIdentify(int32_t port);
// True when the last handshake's echo came, but only after the time-out: the line is slow,
// the rate is right (SEARCH would not help).
bool SensorAnsweredLate();
// A lost port that came back: the handshake, and on the status lines whether the sensor
// reconnected (or, pointing to SEARCH, that it did not).
int ReconnectLostPort(int32_t port);
