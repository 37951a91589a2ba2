// Dimming of the controls that talk to the sensor.
#include "link/link_controls.h"

#include "link/com232.h"
#include "link/identification.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

namespace {

// As the panels come from the resource file; start-up dims them until a sensor answers.
int linkDimmed = 0;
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

}  // namespace

void SetLinkControlsDimmed(uint16_t dim) {
    linkDimmed = dim > 1 ? 1 : dim;
    ApplyLinkControlsDimming();
}

bool LinkControlsDimmed() {
    return linkDimmed != 0;
}

void ApplyLinkControlsDimming() {
    const int dimmed = linkDimmed || handshakeRunning ? 1 : 0;
    for (const ControlRef& c : kSensorCommands) Dim(*c.panel, c.control, dimmed);
    // A parameter file needs no sensor.
    const int transfer = transferTarget == kTargetFile ? 0 : dimmed;
    Dim(panelMain, MAIN_BTNGet, transfer);
    // A sensor without model information takes no parameters (identification).
    const bool modelKnown = sensorInfo.replyKind != CMD_HARDWARE_INFO ||
                            sensorInfo.sensorFamily == 1 || sensorInfo.sensorFamily == 4;
    Dim(panelMain, MAIN_BTNSend, transfer || !modelKnown ? 1 : 0);
}

void ResetLinkControlsState() {
    linkDimmed = 0;
    handshakeRunning = false;
}

void SetHandshakeRunning(bool running) {
    handshakeRunning = running;
    Dim(panelMain, MAIN_TOGGBTNConnect, running);
    for (int control : {CONNECT_CBTNTryToConnect, CONNECT_CBTNSearch})
        Dim(panelConnect, control, running);
    ApplyLinkControlsDimming();
}
