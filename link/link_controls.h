// The controls that need a sensor: dimmed until one has answered the handshake.
#pragma once

#include <cstdint>

// Dims (1) or enables (0) the controls that need a sensor.
void SetLinkControlsDimmed(uint16_t dim);
// Applies the last SetLinkControlsDimmed again: SEND and GET need the sensor only for
// RAM and EEPROM, so they follow the transfer target.
void ApplyLinkControlsDimming();

// Whether the sensor commands are dimmed now (no sensor has answered the handshake).
bool LinkControlsDimmed();
// While a handshake runs the sensor commands stay dimmed whatever it decides on the way,
// and so do the connection controls (CONNECT, Try to connect, Search): no second
// attempt starts inside it.
void SetHandshakeRunning(bool running);
// Back to the panels' own state (a new start): nothing dimmed on the controls' behalf.
void ResetLinkControlsState();
