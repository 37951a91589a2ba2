// The controls that need a sensor: dimmed until one has answered the handshake.
#pragma once

// Whether the sensor commands are dimmed now (no sensor has answered the handshake).
bool LinkControlsDimmed();
// While a handshake runs the sensor commands stay dimmed whatever it decides on the way,
// and so do the connection controls (CONNECT, Try to connect, Search): no second
// attempt starts inside it.
void SetHandshakeRunning(bool running);
// Back to the panels' own state (a new start): nothing dimmed on the controls' behalf.
void ResetLinkControlsState();
