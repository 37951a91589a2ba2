/*
 * Builds the connection texts the user sees from the live `connection` settings and
 * CurrentLinkStatus(). No text is kept here, so callers change the settings or the link status
 * first and then call ShowConnectionState() to bring the panel in line.
 */
#include "connect/connection_state.h"

#include "connect/open_connection.h"
#include "link/com232.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

bool linkClosing = false;

namespace {

std::string RateText() {
    return std::to_string(BaudRateOfIndex(connection.baudIndex)) + " baud";
}

// Does nothing while panelMain is not positive, so callers need not check for the panel.
void ShowStateLine(const std::string& text) {
    if (panelMain > 0) SetCtrlVal(panelMain, MAIN_ConnectionState, text);
}

// An empty ConnectionDevice() hides the box; the port number alone then names the device.
void ShowPortBox() {
    if (panelMain <= 0) return;
    const std::string chosen = ConnectionDevice();
    SetCtrlVal(panelMain, MAIN_PortDeviceIndicator, chosen);
    SetCtrlAttribute(panelMain, MAIN_PortDeviceIndicator, ATTR_VISIBLE, chosen.empty() ? 0 : 1);
}

}  // namespace

std::string ConnectionDeviceShown() {
    const std::string chosen = ConnectionDevice();
    return chosen.empty() ? ResolveComDevice(connection.comPort) : chosen;
}

void ShowConnecting() {
    ShowPortBox();
    const std::string device = ConnectionDeviceShown();
    SetStatus("Connecting to " + device + " at " + RateText() + " ...", true);
    ShowStateLine("Connecting to " + device + " ...");
}

// Without " - " find gives npos and the whole reason is kept; "busy - code 16" is noted as "busy".
void NoteConnectionFailure(const std::string& reason) {
    // The state line has room for the reason, not for the operating system's details.
    NoteLinkFailure(reason.substr(0, reason.find(" - ")));
}

std::string NoAnswerReason() {
    return "no answer at " + RateText();
}

std::string LateAnswerReason() {
    return "the sensor answers, but later than the time-out";
}

std::string ConnectionStateText() {
    const LinkStatus status = CurrentLinkStatus();
    const std::string device = ConnectionDeviceShown();
    switch (status.state) {
        case LinkState::kConnecting:
            return "Connecting to " + device + " ...";
        case LinkState::kLost:
            return "Lost - " + device + ": " + status.reason + " - " + status.advice;
        case LinkState::kNotConnected:
            return "Not connected - " + device + ": " + status.reason;
        case LinkState::kConnected:
            break;
    }
    // Reached only in kConnected, so a simulated sensor that is lost still gets the "Lost" text
    // with its reason.
    if (device == kSimulatedDevice) return "Simulated sensor";
    return "Connected - " + device + " at " + RateText();
}

void ShowConnectionState() {
    ShowPortBox();
    ShowStateLine(ConnectionStateText());
}
