// The connection's one state, and the dimming of the controls that need a sensor, which
// follows it; every text about the connection follows it too (connect/connection_state.h,
// told through linkHooks.linkStateChanged).
#pragma once

#include <cstdint>
#include <string>

enum class LinkState {
    kNotConnected,  // no sensor answered the last attempt
    kConnecting,    // a handshake runs
    kConnected,     // a sensor answered it
    kLost,          // the port went away; it is watched and taken back by itself
};

struct LinkStatus {
    LinkState state = LinkState::kConnected;
    // Not connected or lost: why, in plain words. Lost: also what to do.
    std::string reason;
    std::string advice;
};

// The state now (kConnecting while a handshake runs, whatever it has decided so far).
LinkStatus CurrentLinkStatus();

// 1: no sensor answers (not connected, for the reason last noted); 0: one does. Any value
// above 1 counts as 1.
void SetLinkControlsDimmed(uint16_t dim);
// Why the attempt that is ending failed (the state shows it while not connected).
void NoteLinkFailure(const std::string& reason);
// The port went away.
void SetLinkLost(const std::string& reason, const std::string& advice);
// Puts a state taken before back (Discard): connected as it was, or not connected for the
// reason it had.
void RestoreLinkStatus(const LinkStatus& status);

// Applies the state's dimming again: SEND and GET need the sensor only for RAM and EEPROM,
// so they follow the transfer target.
void ApplyLinkControlsDimming();
// Dims a control that needs the sensor, or undims it only while one is connected: a mode
// or a recording that ends gives back its buttons only to a working link.
void DimSensorCommand(int panel, int control, int dimmed);

// Whether the sensor commands are dimmed by the state (no sensor has answered the
// handshake, or the port was lost).
bool LinkControlsDimmed();
// While a handshake runs the sensor commands stay dimmed whatever it decides on the way,
// and so do the connection controls (CONNECT, Try to connect, Search): no second
// attempt starts inside it.
void SetHandshakeRunning(bool running);
// Back to the panels' own state (a new start): nothing dimmed on the controls' behalf.
void ResetLinkControlsState();
