/*
 * Sends two immediate commands to the sensor and follows up on the outcome. Teach brings the
 * panel's values into the parameter set, packs PARA0 into replyWords and, once answered, requests
 * both blocks again. Both commands use replyWords as their payload, and both finish with
 * LetRunGoOn. The button callbacks pass their action to OnCommit, which runs it on a commit event.
 */
#include "params/teach.h"

#include "link/com232.h"
#include "link/exchange.h"
#include "panels/T-VEK-LT-RevazA314.h"
#include "panels/help_texts.h"
#include "params/held_blocks.h"
#include "params/panel_mapping.h"
#include "params/parameter_frames.h"
#include "params/parameter_set.h"
#include "platform/runtime.h"

namespace {

constexpr double kBlockPause = 0.1;
constexpr double kTeachMarkerY = 0.75;

int OnCommit(int panel, int control, int event, void (*action)()) {
    if (event == EVENT_RIGHT_CLICK) ShowHelp(panel, control);
    if (event == EVENT_COMMIT) action();
    return 0;
}

}  // namespace

void Teach() {
    // Packing takes PARA0 from the parameter set, so the panel has to be read into it first;
    // otherwise the command would carry the older values.
    ReadControlsOf(LayoutByModel());
    PackParameterBlock(0);
    if (ExchangeCommand({.command = CMD_TEACH,
                         .payload = replyWords,
                         .sendingText = "New setpoint value teached!"})) {
        // The sensor's new teach value, and whatever else the teach changed.
        RequestParameterFrame(kTargetRam, 0);
        Delay(kBlockPause);
        RequestParameterFrame(kTargetRam, 1);
    } else {
        SetStatus("Timeout RS232-Line!");
        stopRequest = 1;
        NoteHeldBlock(kTargetRam, 0, nullptr);  // the sensor may have taken it
    }
    // This runs on both paths; after a timeout no block was requested again, so the marker stands
    // at the value the command was sent with.
    SetGraphCursor(panelMain, MAIN_LineGraph, 1, Para0Of(LayoutByModel())[para0::kTeachValue],
                   kTeachMarkerY);
    CheckRamAgainstEeprom();
    LetRunGoOn();
}

void ResetMaxMin() {
    // The payload is whatever replyWords hold; the sensor ignores it.
    const bool ok = ExchangeCommand({.command = CMD_RESET_MAXMIN,
                                     .payload = replyWords,
                                     .sendingText = "Reset Max/Min values..."});
    SetStatus(ok ? "Reset of analog-output Max/Min OK!" : "Timeout-RS-232...");
    LetRunGoOn();
}

int CC_ButtonTeach(int panel, int control, int event) {
    return OnCommit(panel, control, event, Teach);
}

int CC_ButtonReset(int panel, int control, int event) {
    return OnCommit(panel, control, event, ResetMaxMin);
}
