// The connection's state and the dimming of the controls that talk to the sensor.
#include "link/link_controls.h"

#include "link/com232.h"
#include "link/identification.h"
#include "link/link_hooks.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace {

constexpr const char* kNoAttemptYet = "no connection attempt yet";

// As the panels come from the resource file; start-up dims them until a sensor answers.
LinkStatus status{LinkState::kConnected, kNoAttemptYet, ""};
std::string failureReason = kNoAttemptYet;
bool handshakeRunning = false;

struct ControlRef {
    const int* panel;
    int control;
};

const ControlRef kSensorCommands[] = {
    {&panelMain, MAIN_BTNRun},        {&panelMain, MAIN_BTNVideo},
    {&panelMain, MAIN_BTNData},       {&panelMain, MAIN_ButtonReset},
    {&panelPara2, PARA2_ButtonTeach}, {&panelRecorder, RECORDER_CBTNStartRecord},
    {&panelCalib, CALIB_WriteXFLASH},
};

void Dim(int panel, int control, int dimmed) {
    if (panel > 0) SetCtrlAttribute(panel, control, ATTR_DIMMED, dimmed);
}

bool Dimmed() {
    return status.state != LinkState::kConnected || handshakeRunning;
}

// Every change of the state reaches the dimming and the texts.
void StateChanged() {
    ApplyLinkControlsDimming();
    if (linkHooks.linkStateChanged) linkHooks.linkStateChanged();
}

}  // namespace

LinkStatus CurrentLinkStatus() {
    LinkStatus now = status;
    if (handshakeRunning) now.state = LinkState::kConnecting;
    return now;
}

void SetLinkControlsDimmed(uint16_t dim) {
    status = dim ? LinkStatus{LinkState::kNotConnected, failureReason, ""}
                 : LinkStatus{LinkState::kConnected, "", ""};
    StateChanged();
}

void NoteLinkFailure(const std::string& reason) {
    failureReason = reason;
    if (status.state != LinkState::kNotConnected) return;
    status.reason = reason;
    StateChanged();
}

void SetLinkLost(const std::string& reason, const std::string& advice) {
    status = {LinkState::kLost, reason, advice};
    StateChanged();
}

void RestoreLinkStatus(const LinkStatus& saved) {
    // The port is open again without a handshake: a lost one is not watched any more.
    failureReason = saved.reason.empty() ? failureReason : saved.reason;
    SetLinkControlsDimmed(saved.state == LinkState::kConnected ? 0 : 1);
}

bool LinkControlsDimmed() {
    return status.state != LinkState::kConnected;
}

void ApplyLinkControlsDimming() {
    const int dimmed = Dimmed() ? 1 : 0;
    for (const ControlRef& c : kSensorCommands) Dim(*c.panel, c.control, dimmed);
    // A parameter file needs no sensor.
    const int transfer = transferTarget == kTargetFile ? 0 : dimmed;
    Dim(panelMain, MAIN_BTNGet, transfer);
    // A sensor without model information takes no parameters (identification).
    const bool modelKnown = sensorInfo.replyKind != CMD_HARDWARE_INFO ||
                            sensorInfo.sensorFamily == 1 || sensorInfo.sensorFamily == 4;
    Dim(panelMain, MAIN_BTNSend, transfer || !modelKnown ? 1 : 0);
}

void DimSensorCommand(int panel, int control, int dimmed) {
    Dim(panel, control, dimmed || Dimmed() ? 1 : 0);
}

void ResetLinkControlsState() {
    status = {LinkState::kConnected, kNoAttemptYet, ""};
    failureReason = kNoAttemptYet;
    handshakeRunning = false;
}

void SetHandshakeRunning(bool running) {
    handshakeRunning = running;
    Dim(panelMain, MAIN_TOGGBTNConnect, running);
    for (int control : {CONNECT_CBTNTryToConnect, CONNECT_CBTNSearch})
        Dim(panelConnect, control, running);
    StateChanged();
}
