#include "params/teach.h"

#include "link/com232.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/panel_mapping.h"
#include "params/parameter_frames.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

constexpr double kBlockPause = 0.1;
constexpr double kTeachMarkerY = 0.75;

// Sends the frame in txFrame and waits for the ordinary reply, showing `text` meanwhile.
bool SendCommandAndWait(const char* text) {
    ComWrt(comPort, txFrame, kFrameSize);
    ProcessSystemEvents();
    SetStatus(text);
    return WaitForReply(REPLY_ORDINARY, Timer());
}

// An exchange made while RUN runs took the reply RUN was waiting for: let it go on.
void ResumeRunLoop() {
    if (stopRequest == 0) replyFlag = REPLY_MEASUREMENT;
}

int OnCommit(int panel, int control, int event, void (*action)()) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    if (event == EVENT_COMMIT) action();
    return 0;
}

}  // namespace

void Teach() {
    commandWord = CMD_TEACH;
    argumentWord = 0;
    FlushInQ(comPort);
    FlushOutQ(comPort);
    ReadControlsOf(LayoutByModel());
    replyFlag = REPLY_NONE;
    PackParameterBlock(0);
    BuildCommandFrame(CMD_TEACH, 0, replyWords);
    if (SendCommandAndWait("New setpoint value teached!")) {
        // The sensor's new teach value, and whatever else the teach changed.
        RequestParameterFrame(kTargetRam, 0);
        Delay(kBlockPause);
        RequestParameterFrame(kTargetRam, 1);
    } else {
        SetStatus("Timeout RS232-Line!");
        stopRequest = 1;
    }
    SetGraphCursor(panelMain, MAIN_LineGraph, 1, Para0Of(LayoutByModel())[para0::kTeachValue],
                   kTeachMarkerY);
    ResumeRunLoop();
}

void ResetMaxMin() {
    FlushInQ(comPort);
    FlushOutQ(comPort);
    replyFlag = REPLY_NONE;
    commandWord = CMD_RESET_MAXMIN;
    argumentWord = 0;
    // The payload is whatever replyWords hold; the sensor ignores it.
    BuildCommandFrame(CMD_RESET_MAXMIN, 0, replyWords);
    const bool ok = SendCommandAndWait("Reset Max/Min values...");
    SetStatus(ok ? "Reset of analog-output Max/Min OK!" : "Timeout-RS-232...");
    ResumeRunLoop();
}

int CC_ButtonTeach(int panel, int control, int event) {
    return OnCommit(panel, control, event, Teach);
}

int CC_ButtonReset(int panel, int control, int event) {
    return OnCommit(panel, control, event, ResetMaxMin);
}
