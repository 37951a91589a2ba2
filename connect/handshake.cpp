// The connection handshake: which sensor answers, and whether this program serves it.
#include "connect/handshake.h"

#include "connect/connection_state.h"
#include "link/com232.h"
#include "link/exchange.h"
#include "link/identification.h"
#include "link/link_controls.h"
#include "params/held_blocks.h"
#include "params/parameter_frames.h"
#include "params/sensor_baud.h"
#include "platform/runtime.h"

namespace {

constexpr double kStepPause = 0.05;

struct Series {
    const char* id;
    const char* popup;  // nullptr: the series is supported
};

constexpr const char* kOwnSeries = "T-VEK-LT";
constexpr Series kForeignSeries[] = {
    {"T-VEK-TB", "Incompatible hardware detected!\nPlease use T-VEK-TB-Zazir software version!"},
    {"T-VEK-RL", "Incompatible hardware detected!\nPlease use T-VEK-RL-Zazir software version!"},
};

bool HasSeries(const char* id) {
    return firmwareText.compare(0, 8, id) == 0;
}

// False when the series is not ours (buttons dimmed, the popup for a known other series).
bool AcceptSeries() {
    if (HasSeries(kOwnSeries)) {
        SetLinkControlsDimmed(0);
        return true;
    }
    SetLinkControlsDimmed(1);
    for (const Series& s : kForeignSeries)
        if (HasSeries(s.id)) MessagePopup("Attention !!!", s.popup);
    return false;
}

// False (buttons dimmed, popup) for firmware too old for this program.
bool AcceptFirmwareVersion() {
    if (sensorInfo.firmwareVersion >= kMinFirmwareVersion) return true;
    MessagePopup("Attention !!!",
                 "Incompatible firmware-version detected!\nPlease use T-VEK-LT-Zazir software "
                 "version 3.0x !");
    statusText = "Please use T-VEK-LT-Zazir Version 3.0x !";
    SetLinkControlsDimmed(1);
    return false;
}

// Whether the handshake got no echo: the reason is then the rate, not a status text.
bool noEcho = false;
// Whether the echo came after its time-out: the reason is then the line, not the rate.
bool echoLate = false;

void Identify(int32_t port) {
    SendDummyFrame(port);
    Delay(kStepPause);
    const int echo = EchoCheck(port);
    // Closing the main panel ends the handshake at the step it is in.
    if (linkClosing) return;
    noEcho = echo != 1;
    if (noEcho) {
        echoLate = echo < 0 && AwaitLateReply();
        if (linkClosing) return;
        // Noted first: the popup keeps the state as the one Discard puts back.
        SetLinkControlsDimmed(1);
        NoteConnectionFailure(echoLate ? LateAnswerReason() : NoAnswerReason());
        // The user picks another port or rate there.
        if (openPopupAfterNoEcho) openPopupAfterNoEcho();
        return;
    }
    Delay(kStepPause);
    if (ReadFirmwareInfo() < kFirmwareTextBytes || linkClosing) {
        statusText = "Error reading firmware-info!";
        return;
    }
    if (!AcceptSeries()) return;  // the status line shows the sensor's own text
    Delay(kStepPause);
    if (ReadHardwareInfo() == 0 || linkClosing) {
        statusText = "Error reading HARDWARE-info!";
        return;
    }
    if (!AcceptFirmwareVersion()) return;
    Delay(kStepPause);
    RequestParameterFrame(kTargetRam, 0);
    if (linkClosing) return;
    Delay(kStepPause);
    RequestParameterFrame(kTargetRam, 1);
    statusText = firmwareText;
}

}  // namespace

int ConnectAndIdentify(int32_t port) {
    // Nothing that needs the sensor, and no second attempt, while this one runs.
    SetHandshakeRunning(true);
    SetLinkControlsDimmed(1);
    noEcho = false;
    echoLate = false;
    ForgetSensorBaudWord();  // another sensor may answer now
    ForgetHeldBlocks();
    Identify(port);
    // The reason first: the state the handshake leaves is shown at once.
    if (!linkClosing && LinkControlsDimmed() && !noEcho) NoteConnectionFailure(statusText);
    SetHandshakeRunning(false);
    if (linkClosing) return 0;
    if (!LinkControlsDimmed()) CheckRamAgainstEeprom();
    ShowStatus(true);
    ShowConnectionState();
    return 0;
}

bool SensorAnsweredLate() {
    return echoLate;
}

int ReconnectLostPort(int32_t port) {
    const std::string sensorPort = "Sensor port " + ResolveComDevice(port);
    ConnectAndIdentify(port);
    if (linkClosing) return 0;
    if (LinkControlsDimmed())
        SetStatus(sensorPort + " did not reconnect: " + CurrentLinkStatus().reason +
                      (SensorAnsweredLate() ? " - check the adapter or the bridge"
                                            : " - SEARCH in the Connect popup tries every rate"),
                  true);
    else
        SetStatus(sensorPort + " reconnected: " + statusText, true);
    return 0;
}
