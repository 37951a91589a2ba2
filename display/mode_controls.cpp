#include "display/mode_controls.h"

#include "link/com232.h"
#include "link/link_controls.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "platform/runtime.h"

void ShowModeGraph(int graph) {
    // The others go first, so that two graphs do not overlap.
    for (int g : {MAIN_RollGraph, MAIN_VideoGraph, MAIN_DataGraph})
        if (g != graph) SetCtrlAttribute(panelMain, g, ATTR_VISIBLE, 0);
    SetCtrlAttribute(panelMain, graph, ATTR_VISIBLE, 1);
}

namespace {

// Their file dialogs wait for the answer: opened inside a mode's loop, one would hold the
// exchange for as long as it is open. A mode switches the target to RAM as it starts, so
// with FILE dimmed SEND and GET go to the sensor.
void SetFileDialogsDimmed(int dimmed) {
    SetCtrlAttribute(panelMain, MAIN_RBTFile, ATTR_DIMMED, dimmed);
    SetOpenRecordingDimmed(dimmed);
}

}  // namespace

void SetOpenRecordingDimmed(int dimmed) {
    SetCtrlAttribute(panelRecorder, RECORDER_BTNOpenRecording, ATTR_DIMMED, dimmed);
    SetCtrlAttribute(panelStats, STATS_BTNOpenRecording, ATTR_DIMMED, dimmed);
}

void SetModeButtonsDimmed(int dimmed, bool withTeach) {
    for (int button : {MAIN_BTNRun, MAIN_BTNVideo, MAIN_BTNData})
        DimSensorCommand(panelMain, button, dimmed);
    if (withTeach) DimSensorCommand(panelPara2, PARA2_ButtonTeach, dimmed);
    SetFileDialogsDimmed(dimmed);
}

void SelectRamTarget() {
    SetCtrlVal(panelMain, MAIN_RBTRam, 1);
    transferTarget = 1;
    SetCtrlVal(panelMain, MAIN_RBTEeprom, 0);
    SetCtrlVal(panelMain, MAIN_RBTFile, 0);
}

bool MeasurementFrameReceived() {
    // The flags alone do not decide; the frame's own words must agree.
    if (frameReceived != 1 || replyFlag != REPLY_MEASUREMENT) return false;
    const ReplyFrame reply = LastReplyFrame();
    return reply.sync == kReplySync && reply.kind == CMD_MEASUREMENT;
}
